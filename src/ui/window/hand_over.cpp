#include "ui/window/hand_over.h"

#include <wx/init.h>
#include <wx/ipc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/identity.h"

namespace {
const char* const kTopic = "open";
HandedOverFileTake takeFile = nullptr;
wxServer* server = nullptr;

// wx takes a service name with a "/" for the path of a UNIX socket. Only the private runtime folder
// is used: in a shared folder another user could listen in the window's place.
wxString SocketPath() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (!runtime || *runtime != '/') return wxString();
    return wxString::FromUTF8(std::string(runtime) + "/" + TitleText(kProductName, kVersionNumber, false) + ".socket");
}

class HandOverConnection : public wxConnection {
protected:
    // The path as raw bytes: a file name need not be UTF-8.
    bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) override {
        if (takeFile && data && size > 0) takeFile(std::string(static_cast<const char*>(data), size));
        return true;
    }
};

class HandOverServer : public wxServer {
public:
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override {
        return topic == kTopic ? new HandOverConnection : nullptr;
    }
};
}  // namespace

bool HandOverFile(const std::string& file) {
    const wxString socket = SocketPath();
    if (socket.empty()) return false;
    // wx's base for its sockets; the second start never opens the display.
    wxInitializer base;
    if (!base.IsOk()) return false;
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection(client.MakeConnection("localhost", socket, kTopic));
    return connection && connection->Execute(file.data(), file.size(), wxIPC_PRIVATE);
}

bool StartHandOverServer(HandedOverFileTake take) {
    const wxString socket = SocketPath();
    if (socket.empty() || server) return false;
    takeFile = take;
    // The lock is held, so a socket file left at the path is a dead window's: wx replaces it, and
    // makes the new one private to the user.
    server = new HandOverServer;
    if (server->Create(socket)) return true;
    StopHandOverServer();
    return false;
}

void StopHandOverServer() {
    delete server;  // also removes the socket file
    server = nullptr;
    takeFile = nullptr;
}
