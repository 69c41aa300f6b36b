import QtQuick

// The marker of the current time: a red bar 4 wide as high as its container. It has no place
// of its own; the guide puts it at the x of now.
Rectangle {
    objectName: "dailyProgrammeGuideTimeIdicatorView"
    width: 4
    height: parent ? parent.height : 0
    color: "red"
    opacity: 0.8
}
