#pragma once
// One running copy of the program per set of files, out of reach of other users.
//
// The set of files is its folder's device and inode, so every path to it (links, bind
// mounts) is the same set. A copy holds, for its whole run:
//  - a lock file in the user's private runtime folder, named by that device and inode:
//    no other user can see, take or block it. It makes the copy the one of this user;
//  - an exclusive lock on the folder itself, which keeps out copies of the same user that
//    run with another runtime folder, and copies of other users on shared files. The
//    store's own lock for saves knows this lock and counts it as held (store/file_lock.h);
//  - a Unix socket beside its lock file, on which it takes requests from copies started
//    later (request_listener.h; the request form is in copy_request.h).
// An installed program's folder appears only with its first save. A copy started before
// that is named by the folder's deepest existing parent and the path below it, and takes
// the folder's own name and lock as well once its save has made the folder (keeping the
// first name). A start therefore asks first whether a copy holds the name of one of the
// folder's parents up to the root (see rendezvousNames()): so it meets a copy that started
// before the folder or one of its parents existed, whichever of them made it.
// The private runtime folder is $XDG_RUNTIME_DIR, or else vantry-calendar-UID in $TMPDIR
// (/tmp when unset), made when missing; either is used only when it is a real folder (no link) of
// the user with mode 0700. Without one the folder lock alone keeps a second copy out, which then
// cannot be reached.
//
// Use at start, before any file is read:
//   SingleInstance copy(folder);
//   switch (copy.claim({kActivateCommand, {}})) { ... }
// and connect to requested() for what later copies ask.

#include "desktop/copy_request.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <string>
#include <sys/types.h>
#include <vector>

class QWidget;
class RequestListener;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // How long a later copy waits for the running one to answer.
    static constexpr std::chrono::milliseconds kAnswerDeadline{2000};

    // folder: the directory the program keeps its files in; it need not exist yet.
    explicit SingleInstance(const std::string& folder, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Claim {
        First,        // this is the one copy on the files: it now listens until destroyed
        HandedOver,   // a running copy took the request; this copy must end untouched
        Refused,      // a running copy does not know the request's command
        NotAnswering, // a copy holds the files but did not answer in time (runningCopy())
    };
    // Claims the files, or, when a copy of this user already runs on them, hands it the
    // request within kAnswerDeadline. A claim that cannot be checked at all (no lock can be
    // taken, no folder can be made) goes on as First and says why on stderr. A folder lock
    // held by another user's process is not respected (it could be anyone's): said on
    // stderr, and the private lock still keeps this user's copies to one; the store's saves
    // then do not wait on that lock either.
    Claim claim(const CopyRequest& request = {kActivateCommand, {}});

    // The process id of the copy that holds the files, after a claim that was not First;
    // 0 when it could not be found.
    pid_t runningCopy() const { return holder; }

    // Only valid after a First claim: commands this copy takes besides "activate".
    void acceptCommand(const QString& command);

    // The private runtime folder this user's copies meet in (see above), without a
    // trailing '/'; empty when there is none. Makes the fallback folder when needed.
    static std::string rendezvousFolder();
    // Whether path is a folder (not a link to one) of this user with mode 0700.
    static bool isPrivateFolder(const std::string& path);
    // The name, without extension, a folder's lock file and socket get: from the device
    // and inode of the folder, or, while it does not exist, of its deepest existing
    // parent followed by a hash of the missing part. Empty when nothing of it exists.
    static std::string rendezvousName(const std::string& folder);
    // That name first, then the names the folder had while it and each of its parents in
    // turn, up to the root, did not exist yet: each from a parent's device and inode and a
    // hash of the path below it, the parents found without links.
    static std::vector<std::string> rendezvousNames(const std::string& folder);

signals:
    // A later copy's request, after it had its answer. "activate": come to the front.
    void requested(const QString& command, const QStringList& arguments);

private:
    // A name this copy holds: its lock file's descriptor and whether it listens there.
    struct Meeting {
        std::string name;
        int lock = -1;
        RequestListener* listener = nullptr;
    };

    Claim handOver(const std::string& name, const CopyRequest& request);
    // Locks the folder for the run; false when a copy of this user holds it (holder says
    // which, 0 when unknown). Also true when it cannot be locked at all.
    bool lockFolder();
    void listenAs(Meeting& meeting);
    // Once the folder exists: takes its own name and lock beside those already held.
    void takeFolder();

    std::string filesFolder;
    std::string runtimePath;
    int runtimeFolder = -1;
    std::vector<Meeting> meetings;
    int folderLock = -1;
    // Whether the store's saves count the folder as locked for this run.
    bool savesUnlocked = false;
    // Whether this copy waits for the folder to appear, to take it, and whether it did.
    bool watchingFolder = false;
    bool folderTried = false;
    pid_t holder = 0;
    QSet<QString> commands;
};

// Brings the program's foremost window to the front and gives it the focus: an open modal
// box if there is one, else the main window when it is shown.
void bringToFront(QWidget* mainWindow);
