/*
 * Reads this process's widgets the way a screen reader does, over the AT-SPI accessibility bus.
 * Start must run first: it has the session bus launch the accessibility bus with this run's
 * environment, connects to it, and subscribes to object events. It then polls the registry until
 * an application owned by this process's pid appears, and keeps that application's bus name in
 * m_strApp. Read maps a widget to its bridge object path through the accessible's unique id. It
 * then queries role, name, description, labels, value, focus and combo entries on a worker thread
 * while the calling thread keeps the event loop running. Name-change signals are queued under a
 * mutex for WaitForNameEvent, and ForgetEvents empties that queue.
 */
#include "tests/appui/atspi/AtSpiReader.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <future>
#include <stdexcept>

namespace {

const char kAccessible[] = "org.a11y.atspi.Accessible";
const char kRegistry[] = "org.a11y.atspi.Registry";
// The registry's root object, whose children are the registered applications.
const char kRootPath[] = "/org/a11y/atspi/accessible/root";
// A call the bus or the bridge does not answer within this fails the read.
constexpr int kCallTimeoutMs = 10000;
// The bus and the bridge starting, and an announcement after a key.
constexpr int kStartTimeoutMs = 30000;

// AT-SPI's state bits (the first of the two words).
constexpr unsigned kStateChecked = 1u << 4;
constexpr unsigned kStateFocused = 1u << 12;
constexpr unsigned kStateSelected = 1u << 23;

// Runs the event loop a short while (answering the bridge's calls meanwhile).
void RunLoopBriefly()
{
    QEventLoop loop;
    // A 10 ms single-shot quits the nested loop, so each call handles pending events and then
    // returns.
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

// A blocking call on bus; throws with the bus's error text when it fails.
QDBusMessage Call(const QDBusConnection& bus, const QString& service, const QString& path, const QString& iface,
    const QString& method, const QVariantList& args = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, iface, method);
    message.setArguments(args);
    // Blocks for at most kCallTimeoutMs. Any reply other than a method return, including the error
    // reply after a timeout, becomes an exception naming the interface, method, path and bus
    // error.
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error(
            (iface + "." + method + " on " + path + ": " + reply.errorName() + " " + reply.errorMessage())
                .toStdString());
    return reply;
}

// The first value of a reply; throws when it has none.
QVariant First(const QDBusMessage& reply)
{
    if (reply.arguments().isEmpty())
        throw std::runtime_error((reply.interface() + "." + reply.member() + ": an empty reply").toStdString());
    return reply.arguments().at(0);
}

// An AT-SPI object reference, the (so) pair: the owning bus name and the object path.
struct ObjectRef {
    QString bus;
    QString path;
};

// Reads one (so) structure and leaves arg positioned after it, which ReadRefs relies on to step
// through an array.
ObjectRef ReadRef(const QDBusArgument& arg)
{
    ObjectRef ref;
    QDBusObjectPath path;
    arg.beginStructure();
    arg >> ref.bus >> path;
    arg.endStructure();
    ref.path = path.path();
    return ref;
}

// Reads an a(so) array up to atEnd, and an empty array gives an empty vector.
std::vector<ObjectRef> ReadRefs(const QDBusArgument& arg)
{
    std::vector<ObjectRef> refs;
    arg.beginArray();
    while (!arg.atEnd())
        refs.push_back(ReadRef(arg));
    arg.endArray();
    return refs;
}

// One object of the bridge, read as a client reads it.
class CObject {
public:
    // Holds a copy of the connection and the reference, and each accessor makes its own blocking
    // call, so a failure surfaces as an exception from Call or First.
    CObject(const QDBusConnection& bus, ObjectRef ref)
        : m_bus(bus)
        , m_ref(std::move(ref))
    {
    }
    QVariant Property(const char* name) const
    {
        // Properties.Get on the Accessible interface returns the value wrapped in a variant, which
        // is unwrapped here.
        const QDBusMessage reply = Call(m_bus, m_ref.bus, m_ref.path, "org.freedesktop.DBus.Properties", "Get",
            { QString(kAccessible), QString(name) });
        return First(reply).value<QDBusVariant>().variant();
    }
    QVariant Invoke(const char* iface, const char* method, const QVariantList& args = {}) const
    {
        return First(Call(m_bus, m_ref.bus, m_ref.path, iface, method, args));
    }
    QString Name() const { return Property("Name").toString(); }
    unsigned State() const
    {
        // GetState returns an array of words; only the first is kept, or 0 if the array is empty,
        // so the state bit constants test only that word.
        const QDBusArgument arg = Invoke(kAccessible, "GetState").value<QDBusArgument>();
        QList<uint> words;
        arg >> words;
        return words.isEmpty() ? 0u : words.front();
    }
    std::vector<ObjectRef> Children() const
    {
        return ReadRefs(Invoke(kAccessible, "GetChildren").value<QDBusArgument>());
    }

private:
    QDBusConnection m_bus;
    ObjectRef m_ref;
};

} // namespace

QString AtSpiReading::Spoken() const
{
    // A failed read reports only its error; otherwise each field goes on its own labelled line,
    // with labels joined by " | ".
    if (!error.isEmpty())
        return "read failed: " + error;
    return "role: " + role + "\nname: " + name + "\ndescription: " + description
        + "\nlabelled by: " + labelledBy.join(" | ") + "\nvalue: " + value;
}

// Begins as an unconnected connection with an empty name; Start replaces it.
CAtSpiReader::CAtSpiReader()
    : m_bus(QString())
{
}

CAtSpiReader::~CAtSpiReader()
{
    // Only a connection that Start actually opened is released.
    if (m_bus.isConnected())
        QDBusConnection::disconnectFromBus(m_bus.name());
}

bool CAtSpiReader::Start(QString& error)
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        error = "no D-Bus session bus (" + session.lastError().message() + "): run the tests under dbus-run-session";
        return false;
    }
    try {
        // The accessibility bus's socket goes below this run's own runtime folder, never into a
        // place another run shares, and its services use this run's display, never the desktop's.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        // Copies the current XDG_RUNTIME_DIR and DISPLAY into the map sent to the bus.
        QMap<QString, QString> environment;
        for (const char* name : { "XDG_RUNTIME_DIR", "DISPLAY" })
            environment.insert(name, qEnvironmentVariable(name));
        // The environment is updated before GetAddress, so a bus activated by that call starts
        // with these values.
        Call(session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "UpdateActivationEnvironment", { QVariant::fromValue(environment) });
        const QString address
            = First(Call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")).toString();
        // A private connection under its own name, apart from the session bus.
        m_bus = QDBusConnection::connectToBus(address, "merivane-atspi-reader");
        if (!m_bus.isConnected()) {
            error = "cannot connect to the accessibility bus " + address + ": " + m_bus.lastError().message();
            return false;
        }
        // Every object event, as a screen reader asks: the bridge sends only events someone asked for.
        Call(m_bus, kRegistry, "/org/a11y/atspi/registry", kRegistry, "RegisterEvent",
            { QString("Object:"), QStringList(), QString() });
    } catch (const std::exception& e) {
        error = QString("the accessibility bus did not start (at-spi2-core): ") + e.what();
        return false;
    }
    // PropertyChange signals from any sender and any path go to OnPropertyChange.
    m_bus.connect(QString(), QString(), "org.a11y.atspi.Event.Object", "PropertyChange", this,
        SLOT(OnPropertyChange(QDBusMessage)));

    const auto pid = static_cast<uint>(QCoreApplication::applicationPid());
    QDeadlineTimer deadline(kStartTimeoutMs);
    // Polls roughly every 10 ms for up to kStartTimeoutMs. An application whose bus name's owner
    // pid matches ends the loop, and a registry error ends Start at once.
    while (m_strApp.isEmpty()) {
        try {
            const QDBusArgument arg
                = First(Call(m_bus, kRegistry, kRootPath, kAccessible, "GetChildren")).value<QDBusArgument>();
            for (const ObjectRef& app : ReadRefs(arg))
                if (m_bus.interface()->servicePid(app.bus).value() == pid)
                    m_strApp = app.bus;
        } catch (const std::exception& e) {
            error = QString("the accessibility registry does not answer: ") + e.what();
            return false;
        }
        if (!m_strApp.isEmpty())
            break;
        if (deadline.hasExpired()) {
            error = "the toolkit's accessibility bridge never registered this process (is "
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON set and the platform xcb?)";
            return false;
        }
        RunLoopBriefly();
    }
    return true;
}

QString CAtSpiReader::PathOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // The bridge names each object after the accessible's unique id, so id 42 gives
    // /org/a11y/atspi/accessible/42; a widget with no interface gives an empty path.
    return iface ? "/org/a11y/atspi/accessible/" + QString::number(QAccessible::uniqueId(iface)) : QString();
}

AtSpiReading CAtSpiReader::Read(QWidget* widget)
{
    const QString path = PathOf(widget);
    if (path.isEmpty()) {
        AtSpiReading reading;
        reading.error = "the widget has no accessible interface";
        return reading;
    }
    // The bridge answers on this thread: it runs the loop while the reader waits for it.
    std::future<AtSpiReading> pending = std::async(std::launch::async, [this, path] { return ReadPath(path); });
    while (pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        RunLoopBriefly();
    return pending.get();
}

AtSpiReading CAtSpiReader::ReadPath(const QString& path) const
{
    AtSpiReading reading;
    try {
        // Any failing call below throws, and the catch then discards the partial reading and keeps
        // only the error.
        const CObject object(m_bus, { m_strApp, path });
        reading.role = object.Invoke(kAccessible, "GetRoleName").toString();
        reading.name = object.Name();
        reading.description = object.Property("Description").toString();
        // a(ua(so)): each relation's type and targets; 2 is "labelled by".
        const QDBusArgument relations = object.Invoke(kAccessible, "GetRelationSet").value<QDBusArgument>();
        relations.beginArray();
        while (!relations.atEnd()) {
            // Each entry is a type followed by an a(so) target array, and the array is read even
            // for skipped types so the argument stays in step.
            uint type = 0;
            relations.beginStructure();
            relations >> type;
            const std::vector<ObjectRef> targets = ReadRefs(relations);
            relations.endStructure();
            if (type == 2)
                for (const ObjectRef& target : targets)
                    reading.labelledBy.push_back(CObject(m_bus, target).Name());
        }
        relations.endArray();
        const QStringList interfaces = object.Invoke(kAccessible, "GetInterfaces").toStringList();
        // Objects with the Text interface report their whole text (0 to -1); any other object
        // reuses its name as the value.
        reading.value = interfaces.contains("org.a11y.atspi.Text")
            ? object.Invoke("org.a11y.atspi.Text", "GetText", { 0, -1 }).toString()
            : reading.name;
        reading.bFocused = (object.State() & kStateFocused) != 0;
        // For a combo box with children, the first child is taken as its list. Each list child's
        // name is recorded, and also listed as selected or checked according to its state bits.
        if (reading.role == "combo box" && object.Property("ChildCount").toInt() > 0) {
            const ObjectRef listRef
                = ReadRef(object.Invoke(kAccessible, "GetChildAtIndex", { 0 }).value<QDBusArgument>());
            for (const ObjectRef& entryRef : CObject(m_bus, listRef).Children()) {
                const CObject entry(m_bus, entryRef);
                const QString name = entry.Name();
                const unsigned state = entry.State();
                reading.entries.push_back(name);
                if (state & kStateSelected)
                    reading.selectedEntries.push_back(name);
                if (state & kStateChecked)
                    reading.checkedEntries.push_back(name);
            }
        }
    } catch (const std::exception& e) {
        reading = AtSpiReading();
        reading.error = e.what();
    }
    return reading;
}

void CAtSpiReader::OnPropertyChange(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    // Argument 0 is the property name and argument 3 the new value inside a variant; only
    // accessible-name changes with at least four arguments are kept, keyed by the object's path.
    if (args.size() < 4 || args.at(0).toString() != "accessible-name")
        return;
    // The queue is shared with ForgetEvents and WaitForNameEvent, so every access takes m_mutex.
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_nameEvents.emplace_back(message.path(), args.at(3).value<QDBusVariant>().variant().toString());
}

void CAtSpiReader::ForgetEvents()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Clearing before an action keeps earlier events from satisfying a later wait.
    m_nameEvents.clear();
}

bool CAtSpiReader::WaitForNameEvent(QWidget* widget, const QString& name)
{
    const QString path = PathOf(widget);
    QDeadlineTimer deadline(kStartTimeoutMs);
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            for (const auto& event : m_nameEvents)
                if (event.first == path && event.second == name)
                    return true;
        }
        if (deadline.hasExpired())
            return false;
        RunLoopBriefly();
    }
}
