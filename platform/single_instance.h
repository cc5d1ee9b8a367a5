#pragma once
// One running copy of the program per folder of files. The first copy listens on a local
// socket whose name comes from the folder and the user; a copy started later that reaches
// it asks it to come to the front and then ends without touching a file. The name lives
// in Linux's abstract socket namespace, which the kernel clears when the process ends, so
// a copy that was killed never leaves a stale claim that could block the next one.

#include <QObject>
#include <QString>

#include <map>
#include <string>

class QSocketNotifier;
class QWidget;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // folder: the directory the program keeps its files in; it need not exist yet.
    explicit SingleInstance(const std::string& folder, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the one copy for the folder: it now listens until destroyed. False
    // when another copy of the same user runs on the folder: it has been asked to come to
    // the front. When the name is held by another user's process, or the socket cannot be
    // made, the run goes on unguarded (true) and says so on stderr: a copy is never kept
    // from starting by something it cannot clear.
    bool claim();

    // The socket name for a folder: the user id and a hash of the folder's canonical path
    // (of its deepest existing parent followed by the rest, when it does not exist yet).
    static QString socketName(const std::string& folder);

signals:
    // Another copy started on the same folder and asked this one to come forward.
    void raiseRequested();

private:
    void listen(int fd);
    void acceptConnection();
    void readRequest(int fd);

    QString name;
    int listener = -1;
    QSocketNotifier* listenerNotifier = nullptr;
    // The connections accepted and not yet read, by descriptor.
    std::map<int, QSocketNotifier*> connections;
};

// Brings the program's foremost window to the front and gives it the focus: an open modal
// box if there is one, else the main window when it is shown.
void bringToFront(QWidget* mainWindow);
