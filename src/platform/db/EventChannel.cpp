/*
 * Holds a private attachment on which the engine delivers posted events for each subscribed name.
 * subscribe builds an event block and queues it. The engine thread calls back into an
 * EventCallback, which copies the counts and hands the name to deliver on this object's thread.
 * deliver reads the counts, queues the name again and emits notification. The destructor first
 * detaches each callback under its mutex, then cancels, frees and detaches.
 */
#include "EventChannel.h"

#include "DatabaseError.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace corvalis {

namespace {

Firebird::IMaster *master()
{
    return Firebird::fb_get_master_interface();
}

// A status of the client library, given back when it goes out of scope.
class Status
{
public:
    // Each Status takes a fresh status object from the master interface and disposes of it in the
    // destructor, so every call here gets its own.
    Status()
        : m_status(master()->getStatus())
        , m_wrapper(m_status)
    { }
    ~Status() { m_status->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *get() { return &m_wrapper; }
    bool failed() const { return (m_status->getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    QString text()
    {
        char buffer[2048] {};
        // formatStatus writes at most the buffer's size; the zeroed buffer keeps an empty status
        // as an empty string.
        master()->getUtilInterface()->formatStatus(buffer, sizeof buffer, m_status);
        return QString::fromUtf8(buffer);
    }

private:
    Firebird::IStatus *m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

// What the engine calls when a name it was given has been posted. Never
// freed (see the class comment): after its channel closes it only returns.
class EventCallback final : public Firebird::IEventCallbackImpl<EventCallback, Firebird::CheckStatusWrapper>
{
public:
    // Reference counting does nothing, because the engine must never free this object.
    void addRef() { }
    int release() { return 1; }

    void eventCallbackFunction(unsigned length, const ISC_UCHAR *events)
    {
        // The same mutex guards the result buffer that deliver reads and the channel pointer that
        // the destructor clears.
        const std::lock_guard<std::mutex> lock(mutex);
        if (!channel || !events || length == 0)
            return;
        // The copy is capped at the length the event block was given, whatever length the engine
        // reports.
        std::memcpy(result, events, std::min(length, resultLength));
        // A queued call moves the work from the engine's thread to the thread that owns the
        // channel.
        QMetaObject::invokeMethod(channel, "deliver", Qt::QueuedConnection, Q_ARG(QString, name));
    }

    std::mutex mutex;
    QObject *channel = nullptr; // null once the channel has closed
    QString name;
    ISC_UCHAR *result = nullptr;
    unsigned resultLength = 0;
};

} // namespace

struct EventChannel::Subscription
{
    EventCallback *callback = nullptr;
    ISC_UCHAR *eventBuffer = nullptr;
    ISC_UCHAR *resultBuffer = nullptr;
    unsigned length = 0;
    Firebird::IEvents *events = nullptr;
};

EventChannel::EventChannel(const DatabaseTarget &target, QObject *parent)
    : QObject(parent)
{
    Status status;
    Firebird::IXpbBuilder *dpb
        = master()->getUtilInterface()->getXpbBuilder(status.get(), Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(status.get(), isc_dpb_user_name, target.user.toUtf8().constData());
    if (!target.password.isEmpty())
        dpb->insertString(status.get(), isc_dpb_password, target.password.toUtf8().constData());
    dpb->insertString(status.get(), isc_dpb_lc_ctype, "UTF8");
    Firebird::IProvider *provider = master()->getDispatcher();
    m_attachment = provider->attachDatabase(status.get(), target.connectionString().toUtf8().constData(),
                                            dpb->getBufferLength(status.get()), dpb->getBuffer(status.get()));
    // The builder and provider are given back before the failure test, so they are released on
    // both paths.
    dpb->dispose();
    provider->release();
    if (status.failed())
        throw DatabaseError(QStringLiteral("Não foi possível ouvir os avisos do banco de dados."),
                            DatabaseError::Kind::Connection, status.text());
}

EventChannel::~EventChannel()
{
    for (Subscription *s : std::as_const(m_subscriptions)) {
        {
            // After this, a callback that is still running or arrives late finds no channel and
            // returns without touching the buffers.
            const std::lock_guard<std::mutex> lock(s->callback->mutex);
            s->callback->channel = nullptr;
        }
        if (s->events) {
            Status status;
            // A cancel that succeeds gives the subscription back; one that
            // fails leaves it to the detach below.
            s->events->cancel(status.get());
        }
        isc_free(reinterpret_cast<ISC_SCHAR *>(s->eventBuffer));
        isc_free(reinterpret_cast<ISC_SCHAR *>(s->resultBuffer));
        delete s;
    }
    // If detach fails, the attachment is only released, so the destructor never throws.
    if (auto *attachment = static_cast<Firebird::IAttachment *>(m_attachment)) {
        Status status;
        attachment->detach(status.get());
        if (status.failed())
            attachment->release();
    }
}

bool EventChannel::subscribe(const QString &name)
{
    // A repeated name returns true at once and does not queue a second time.
    if (m_subscriptions.contains(name))
        return true;
    const QByteArray text = name.toUtf8();
    auto *s = new Subscription;
    // isc_event_block allocates both buffers for one name and returns their length. The buffers
    // are freed with isc_free in the destructor.
    s->length = unsigned(isc_event_block(&s->eventBuffer, &s->resultBuffer, 1, text.constData()));
    s->callback = new EventCallback; // never freed: see the class comment
    s->callback->channel = this;
    s->callback->name = name;
    s->callback->result = s->resultBuffer;
    s->callback->resultLength = s->length;
    m_subscriptions.insert(name, s);
    return queue(*s);
}

bool EventChannel::queue(Subscription &s)
{
    Status status;
    s.events = static_cast<Firebird::IAttachment *>(m_attachment)
                   ->queEvents(status.get(), s.callback, s.length, s.eventBuffer);
    if (status.failed()) {
        // A null handle tells deliver and the destructor that there is nothing to release or
        // cancel.
        s.events = nullptr;
        return false;
    }
    return true;
}

void EventChannel::deliver(const QString &name)
{
    Subscription *s = m_subscriptions.value(name);
    if (!s)
        return;
    ISC_ULONG counts[20] {};
    {
        const std::lock_guard<std::mutex> lock(s->callback->mutex);
        // isc_event_counts compares the two buffers for the single name in counts[0] and carries
        // the new counts into the event buffer, so the next delivery counts only new posts.
        isc_event_counts(counts, short(s->length), s->eventBuffer, s->resultBuffer);
    }
    // A delivered subscription is spent: give it back and ask again.
    if (s->events)
        s->events->release();
    s->events = nullptr;
    queue(*s);
    // A delivery with no new posts is queued again but announces nothing.
    if (counts[0] > 0)
        emit notification(name);
}

} // namespace corvalis
