#pragma once
// Work that asks the secret store without being needed for the reminders: moving passwords
// into the store, keying them by their database, reading the preferences' password. A desktop
// keyring may open its prompt for such a request (to unlock it, or to create a keyring), and
// nothing of that kind comes before the start has recorded and shown the first reminders. The
// start procedure holds such work back until then and lets it go to the event loop; at any other
// time it runs at once. The work only hands its requests to the store (which answers later,
// from the event loop): it never waits for the answers.

#include <functional>

namespace storage {

/// From now on, deferred work waits (the start procedure, before anything asks for it).
void HoldSecretWork();
/// Lets the waiting work run from the event loop, in the order it came (once the start has
/// recorded and shown its first reminders); later work runs at once. Run from the event loop,
/// each piece of work that fails is reported on its own (nothing escapes into the loop). Without
/// an event loop (no application object), the waiting work runs now.
void ReleaseSecretWork();
/// Runs `work` now, or once released while the start holds it back. The work checks, when it
/// runs, that what it was meant for is still there (the same database connected, say).
void RunSecretWork(std::function<void()> work);

}  // namespace storage
