// The picture pane's button: another picture drawn at random from the list.

#include "app/Calwin.h"
#include "pictures/Pictures.h"
#include "widgets/image_control.h"

void TForm1::btnRandomPictureClick(QObject* /*Sender*/) {
    imgImage->setGraphic(RandomPicture());
}
