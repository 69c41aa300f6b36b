import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taloven

// A window of the app: light or dark as the desktop's colour scheme says, or with the platform's
// palette when the desktop states no preference.
ApplicationWindow {
    Material.theme: AppEnvironment.colorScheme === AppEnvironment.Dark ? Material.Dark
                  : AppEnvironment.colorScheme === AppEnvironment.Light ? Material.Light
                  : Material.System
}
