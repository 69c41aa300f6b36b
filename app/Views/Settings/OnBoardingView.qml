import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The news bulletin: "Announcements" and "What's new" under pinned headers. With `withDone` it
// carries its own Done button (the root view's sheet), which has the focus so that Return closes
// it; pushed from the settings it has none and the text takes the focus. The arrows, Page Up/Down,
// Home and End scroll the text either way (ListKeys).
Page {
    id: bulletin

    required property bool withDone

    signal dismissRequested

    title: qsTr("News Bulletin")
    focus: true

    Keys.onPressed: event => textKeys.pressed(event)

    ListKeys {
        id: textKeys

        view: sections
        scrolls: true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        ListView {
            id: sections

            objectName: "bulletinSections"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: !bulletin.withDone
            activeFocusOnTab: !bulletin.withDone
            // The bulletin's keys scroll by distance, not by section.
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: sections.contentHeight > sections.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            model: [
                {
                    "title": qsTr("Announcements"),
                    "text": qsTr("Our new Taloven v2 Apple TV app is here! Go and search for Taloven TV on the AppStore of your Apple TV. You're going to like it!")
                },
                {
                    "title": qsTr("What's new"),
                    "text": qsTr("At Taloven, we believe that simplicity is the most important thing for our users. With that in mind, we have rebuilt our apps into a much simpler and modern look and feel, without sacrifying our most loved features. And there are more!\n\nWe present you: Taloven V2. 🎉🎁🚀\n\nThe whole app has been rewritten from the ground app, prioritizing stability and performance and hardening our core features with the goal to not disappoint out users. With this rework, we are now able to improve and maintain our apps for years to come.\n\nOne last thing: thank you, for trusting us and for spending your time using our apps. We won't disappoint you.")
                }
            ]
            section.property: "title"
            section.labelPositioning: ViewSection.InlineLabels | ViewSection.CurrentLabelAtStart
            section.delegate: Pane {
                id: header

                required property string section

                width: ListView.view.width
                topPadding: 12
                bottomPadding: 4
                leftPadding: 16
                rightPadding: 16
                // Text scrolling under a pinned header stays readable.
                background: Rectangle {
                    color: header.Material.backgroundColor
                    opacity: 0.92
                }

                Label {
                    width: parent.width
                    text: header.section
                    textFormat: Text.PlainText
                    font.pixelSize: 26
                    font.bold: true
                }
            }

            FocusFrame {
                parent: sections
                anchors.margins: 2
                radius: 4
                shown: sections.activeFocus
            }

            delegate: Label {
                required property var modelData

                width: ListView.view.width
                leftPadding: 16
                rightPadding: 16
                bottomPadding: 16
                text: modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }
        Button {
            id: doneButton

            objectName: "doneButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 16
            visible: bulletin.withDone
            focus: bulletin.withDone
            text: qsTr("Done")
            onClicked: bulletin.dismissRequested()
            // A flat filled button: the elevation effect draws nothing under the software renderer.
            background: Rectangle {
                implicitWidth: 96
                implicitHeight: 40
                radius: 4
                color: doneButton.down ? Qt.darker(doneButton.Material.accentColor, 1.2) : doneButton.Material.accentColor
            }
            Material.foreground: "white"

            // Around the filled face, with a gap so that it stands apart from the fill.
            FocusFrame {
                anchors.fill: doneButton.background
                anchors.margins: -5
                radius: 8
                shown: doneButton.activeFocus
            }
        }
    }
}
