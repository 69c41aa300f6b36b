#pragma once

#include <QString>

// Where the playlist store puts files: downloads go to a private temporary folder (playlist
// addresses and files can hold panel logins, so never the shared system one), share-code imports
// to a folder of the app's data. Both are made owner-only when first written to.
struct PlaylistStoreFolders {
    QString temporary;
    QString documents;
};
