/*
 * Runs a session's databases and moves their transactions together, one level at a time. Each
 * opened connection goes on a list in the shared state and is handed to the returned Database; the
 * list holds weak references, so it keeps no connection alive. BeginTrans, CommitTrans and
 * Rollback walk the connections still open and give them the same level number, while the depth is
 * kept once for the session. Copies of a handle share this state, so closing one closes them all.
 */
#include "runtime/dao/Workspace.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"

namespace dao {
namespace detail {

// Returns strong references, so no connection can vanish while the caller walks the result.
// Entries whose connection is gone or closed leave the list here, not at the moment a database
// closes.
std::vector<std::shared_ptr<Connection>> WorkspaceState::openConnections() {
    std::vector<std::shared_ptr<Connection>> open;
    std::vector<std::weak_ptr<Connection>> kept;
    for (const auto& weak : connections) {
        if (auto connection = weak.lock(); connection && connection->isOpen()) {
            open.push_back(connection);
            kept.push_back(weak);
        }
    }
    connections = std::move(kept);
    return open;
}

void WorkspaceState::ensureOpen() const {
    if (closed)
        raise(err::kObjectInvalid, QStringLiteral("the workspace is closed"));
}

}  // namespace detail

namespace {

detail::WorkspaceState& stateOf(const std::shared_ptr<detail::WorkspaceState>& state) {
    if (!state)
        raise(err::kObjectInvalid, QStringLiteral("the workspace is Nothing"));
    state->ensureOpen();
    return *state;
}

// Called with a connection already opened, so an open that raises leaves nothing on the list. The
// list takes its copy first, because the move empties the pointer.
Database registered(detail::WorkspaceState& workspace, std::shared_ptr<detail::Connection> connection) {
    workspace.connections.push_back(connection);
    return Database(std::move(connection));
}

}  // namespace

Workspace::Workspace(std::shared_ptr<detail::WorkspaceState> state) : state_(std::move(state)) {}

QString Workspace::Name() const { return stateOf(state_).name; }
QString Workspace::UserName() const { return stateOf(state_).user; }

Database Workspace::CreateDatabase(const QString& path, const QString& locale, int /*options*/) {
    detail::WorkspaceState& workspace = stateOf(state_);
    detail::OpenOptions options;
    options.create = true;
    options.connect = locale;
    return registered(workspace, detail::Connection::open(path, options));
}

Database Workspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect) {
    detail::WorkspaceState& workspace = stateOf(state_);
    detail::OpenOptions options;
    options.exclusive = exclusive;
    options.readOnly = readOnly;
    options.connect = connect;
    return registered(workspace, detail::Connection::open(path, options));
}

Database Workspace::OpenOwnFile(const QString& path, OwnFile how) {
    detail::WorkspaceState& workspace = stateOf(state_);
    detail::OpenOptions options;
    options.create = how == OwnFile::Create;
    options.readOnly = how == OwnFile::OpenReadOnly;
    options.emptyFile = how == OwnFile::OpenBeingMade;
    options.noFollow = true;
    return registered(workspace, detail::Connection::open(path, options));
}

void Workspace::BeginTrans() {
    detail::WorkspaceState& workspace = stateOf(state_);
    const int level = workspace.depth + 1;
    const auto connections = workspace.openConnections();
    // Counts the connections that have begun the level. If the third of three raises, it is 2, and
    // the handler rolls back just the first two.
    size_t begun = 0;
    try {
        for (; begun < connections.size(); ++begun)
            connections[begun]->beginLevel(level);
    } catch (...) {
        for (size_t i = 0; i < begun; ++i)
            connections[i]->rollbackLevel(level);
        throw;
    }
    // Set last, so a failed begin leaves the depth as it was.
    workspace.depth = level;
}

void Workspace::CommitTrans(int /*options*/) {
    detail::WorkspaceState& workspace = stateOf(state_);
    if (workspace.depth == 0)
        raise(err::kNoTransaction);
    for (const auto& connection : workspace.openConnections())
        connection->commitLevel(workspace.depth);
    // Lowered after the commits: when one raises, the level still counts and Rollback can be
    // called for it.
    --workspace.depth;
}

void Workspace::Rollback() {
    detail::WorkspaceState& workspace = stateOf(state_);
    if (workspace.depth == 0)
        raise(err::kNoTransaction);
    // Takes the old depth as the level and lowers the count at once: at depth 2, level 2 is rolled
    // back and 1 remains, even if a connection raises.
    const int level = workspace.depth--;
    for (const auto& connection : workspace.openConnections())
        connection->rollbackLevel(level);
}

int Workspace::TransactionDepth() const { return stateOf(state_).depth; }

void Workspace::Close() {
    // Does not go through stateOf, so closing a Nothing or an already closed workspace does
    // nothing instead of raising.
    if (!state_ || state_->closed)
        return;
    for (const auto& connection : state_->openConnections())
        connection->close();  // rolls back what is open
    state_->connections.clear();
    state_->depth = 0;
    state_->closed = true;
}

}  // namespace dao
