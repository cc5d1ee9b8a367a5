#pragma once
// The picture list the picture pane draws from, and the random pick.

#include <memory>
#include <string>
#include <vector>

class Graphic;
class ImageControl;

// The paths of the user's pictures in their order, repeats allowed, as stored in the
// picture list file: the file system's own bytes of each path (picture_entry.h).
extern std::vector<std::string> PictureList;

// Seeds the random pick from the time of day and fills PictureList from the file when it
// exists, or empties it when it does not. A failed load leaves the list as it was, so a
// later save cannot shorten the file.
void LoadPictureList(const std::string& fileName);
// Writes PictureList to the file, creating or replacing it.
void SavePictureList(const std::string& fileName);
// A picture drawn uniformly at random from PictureList; nullptr when the list is empty or
// the picture cannot be opened, which is reported in an error box first.
std::shared_ptr<const Graphic> RandomPicture();
// The picture pane's button: shows another picture drawn at random, or none.
void showRandomPicture(ImageControl& image);

// The placement setting as the image's flags: 1 centred, 2 stretched, anything else drawn
// at its own size from the top-left corner.
void applyPicturePlacement(ImageControl& image, int position);
