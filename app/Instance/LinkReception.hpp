#pragma once

class LinkServer;
class TalovenApp;

// The running app's side of later starts: each link one hands over brings the window up and is
// opened in it, where the root view handles it. Main thread only.
namespace LinkReception {

// From now on, for as long as both live. The app's window must be up (TalovenApp::showScene()).
void deliverTo(TalovenApp& app, LinkServer& links);

} // namespace LinkReception
