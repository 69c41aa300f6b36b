import QtQuick
import QtQuick.Controls
import Taloven

// A white symbol button of the overlay (34 × 34 points unless told otherwise). With
// `transitionsSymbol` a new symbol replaces the old one through a short shrink-and-fade; `symbol`
// itself changes at once. Tab reaches it (a click leaves the focus where it was, so that Space still
// plays and pauses), and a ring marks it then.
AbstractButton {
    id: button

    required property string symbol
    property int size: 34
    property bool transitionsSymbol: false
    // The symbol drawn while transitioning: the new one once the old has gone out.
    property string shownSymbol

    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    Component.onCompleted: shownSymbol = symbol
    onSymbolChanged: {
        if (transitionsSymbol)
            replaceSymbol.restart();
    }

    contentItem: SymbolIcon {
        id: icon
        name: button.transitionsSymbol ? button.shownSymbol : button.symbol
        color: "white"
    }

    PlayerButtonFocusFrame {
        objectName: "symbolButtonFocusFrame"
    }

    SequentialAnimation {
        id: replaceSymbol

        // The old symbol shrinks and fades out …
        ParallelAnimation {
            NumberAnimation {
                target: icon
                property: "opacity"
                to: 0
                duration: 90
                easing.type: Easing.InQuad
            }
            NumberAnimation {
                target: icon
                property: "scale"
                to: 0.6
                duration: 90
                easing.type: Easing.InQuad
            }
        }
        ScriptAction {
            script: button.shownSymbol = button.symbol
        }
        // … and the new one grows back in.
        ParallelAnimation {
            NumberAnimation {
                target: icon
                property: "opacity"
                to: 1
                duration: 120
                easing.type: Easing.OutQuad
            }
            NumberAnimation {
                target: icon
                property: "scale"
                to: 1
                duration: 120
                easing.type: Easing.OutBack
            }
        }
    }
}
