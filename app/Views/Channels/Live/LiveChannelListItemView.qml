import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven

// The row of one live channel: its logo in a 50 × 50 frame, its name (never cut) with, when asked,
// the programme on air and the next one (one line each, dimmed), and a lock mark at the trailing
// edge for a locked channel. The whole row takes input, so a button may use it as its content. Its
// loads follow the channel: given another one, the row loads that channel's logo and lines.
Item {
    id: root

    required property var channel
    required property bool withProgrammes
    // A list's memory of what its rows loaded, by channel: a row made again reads only what is
    // missing.
    property LiveProgrammeMemory programmeMemory: null
    // In a cell of fixed height (the guide's channel column) a long name shrinks to 0.8 of its size
    // to fit two lines, and then ends with an ellipsis instead of growing past the cell.
    property bool fitsName: false

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(row.implicitHeight, 50)

    LiveChannelListItemModel {
        id: model

        channel: root.channel
        withProgrammes: root.withProgrammes
        store: AppEnvironment.programmesStore
        memory: root.programmeMemory
    }

    Component.onCompleted: model.load()

    RowLayout {
        id: row

        anchors.fill: parent
        spacing: 12

        ChannelImage {
            id: logo

            objectName: "liveChannelLogo"
            Layout.preferredWidth: 50
            Layout.preferredHeight: 50
            Layout.alignment: Qt.AlignVCenter
            channel: root.channel
            fetcher: LiveChannelLogoFetcher {}

            PictureView {
                anchors.fill: parent
                visible: logo.hasImage
                image: logo.image
            }
            ChannelPlaceholderImage {
                objectName: "liveChannelPlaceholder"
                anchors.centerIn: parent
                visible: !logo.hasImage && logo.failed
            }
            PictureSpinner {
                objectName: "liveChannelSpinner"
                visible: !logo.hasImage && !logo.failed && logo.isLoading
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Label {
                id: name

                objectName: "liveChannelName"
                Layout.fillWidth: true
                // Fitting works on a fixed height, here that of two lines at full size; a line
                // limit would make it keep the full size and cut the name.
                Layout.preferredHeight: root.fitsName ? 2 * Math.ceil(nameMetrics.lineSpacing) : -1
                verticalAlignment: Text.AlignVCenter
                text: model.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: root.fitsName ? Text.ElideRight : Text.ElideNone
                fontSizeMode: root.fitsName ? Text.Fit : Text.FixedSize
                minimumPixelSize: Math.ceil(font.pixelSize * 0.8)

                FontMetrics {
                    id: nameMetrics

                    font: name.font
                }
            }
            Label {
                objectName: "liveChannelCurrentProgramme"
                Layout.fillWidth: true
                visible: root.withProgrammes && text.length > 0
                text: model.currentProgrammeLine
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                color: root.Material.secondaryTextColor
            }
            Label {
                objectName: "liveChannelNextProgramme"
                Layout.fillWidth: true
                visible: root.withProgrammes && text.length > 0
                text: model.nextProgrammeLine
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                color: root.Material.secondaryTextColor
            }
        }

        SymbolIcon {
            objectName: "liveChannelLock"
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            Layout.alignment: Qt.AlignVCenter
            visible: model.isLocked
            name: "lock"
            color: root.Material.foreground
        }
    }
}
