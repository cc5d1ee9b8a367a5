// The picture pane's button: another picture drawn at random from the list.

#include "pictures/Pictures.h"
#include "widgets/image_control.h"

void showRandomPicture(ImageControl& image) {
    image.setGraphic(RandomPicture());
}
