// What a screen reader reads of this process's widgets over AT-SPI: a client of the session's
// accessibility bus, as Orca is one, reading the objects the toolkit's bridge serves for this
// process. The bridge answers on the user-interface thread, so every read runs on a thread of its
// own, with a connection of its own, while the calling (user-interface) thread runs the event loop
// until the answer is in. Every call has a time limit: a bus or bridge that does not answer fails
// the read with a message instead of hanging.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <mutex>
#include <ostream>
#include <vector>

class QWidget;

// What the screen reader reads of one object.
struct AtSpiReading {
    QString role;
    QString name;
    QString description;
    // The names of the objects of its "labelled by" relation, in the relation's order.
    QStringList labelledBy;
    // Its current value as a screen reader takes it: the text of its text interface when it has
    // one, otherwise its name.
    QString value;
    bool bFocused = false;
    // The entries of its child list (a combo box's first child): their names, those marked
    // selected, and those marked checked.
    QStringList entries;
    QStringList selectedEntries;
    QStringList checkedEntries;
    // Set when the read failed (the other fields are then empty).
    QString error;

    // The parts a screen reader speaks for a focused field: role, name, description, labels and
    // value, one line each.
    QString Spoken() const;
};

class CAtSpiReader : public QObject {
    Q_OBJECT
public:
    CAtSpiReader();
    ~CAtSpiReader() override;

    // Starts the session's accessibility bus (through the session bus), connects to it, asks the
    // registry for every object event (as a screen reader does, so that the bridge sends them) and
    // waits until this process's bridge is registered. False with the reason in error.
    bool Start(QString& error);

    // What a screen reader reads of the widget now.
    AtSpiReading Read(QWidget* widget);
    // Forgets the events seen so far.
    void ForgetEvents();
    // Runs the event loop until the bridge has announced the widget's name as name (a name-change
    // event, which keeps a screen reader's copy of the name up to date); false after the time limit.
    bool WaitForNameEvent(QWidget* widget, const QString& name);

private slots:
    void OnPropertyChange(const QDBusMessage& message);

private:
    // The bridge's object path of the widget's accessible interface.
    static QString PathOf(QWidget* widget);
    AtSpiReading ReadPath(const QString& path) const;

    QDBusConnection m_bus;
    QString m_strApp;
    std::mutex m_mutex;
    // The name-change events seen: object path and new name.
    std::vector<std::pair<QString, QString>> m_nameEvents;
};

// The reader of this run, started by main() before the tests.
CAtSpiReader& AtSpi();

// Texts as the failure messages show them.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(texts[i], os);
    }
    *os << ']';
}
