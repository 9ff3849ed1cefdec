#pragma once

// What the fixtures that run a peer server as a child process share. Test thread only.

class QProcess;

namespace PeerProcess {

// Asks the peer to end (SIGTERM, which `timeout` passes on to the server it runs) and kills it when it does not
// within 5 s: SIGKILL to `timeout` alone would leave the server running on its own. Nothing when not running.
void stop(QProcess &process);

} // namespace PeerProcess
