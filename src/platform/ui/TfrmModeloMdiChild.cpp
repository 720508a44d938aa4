/*
 * Base widget for screens inside the main window. It deletes itself on close, Esc closes it, and
 * its first show aligns the label columns. A close first asks FormCloseQuery, then FormClose
 * closes the buffers registered with registerBuffers. Static helpers apply one RecordBuffer
 * operation to each buffer in a list. SetaEstadoRegistro opens a row by key to edit it, or appends
 * one. GravarRegistro posts a row and turns refusals that RegisterStore can explain into a
 * warning. The remaining helpers forward to the session's services and to DateTimeText.
 */
#include "TfrmModeloMdiChild.h"

#include "Dialogs.h"
#include "FormLayout.h"
#include "controls/TQXLockup.h"
#include "data/RecordBuffer.h"
#include "data/RegisterStore.h"
#include "db/DatabaseError.h"
#include "services/DateTimeText.h"
#include "services/Session.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace corvalis {

TfrmModeloMdiChild::TfrmModeloMdiChild(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

TfrmModeloMdiChild::~TfrmModeloMdiChild() = default;

BaseServices &TfrmModeloMdiChild::services() const
{
    return m_session.services();
}

void TfrmModeloMdiChild::registerBuffers(std::initializer_list<RecordBuffer *> buffers)
{
    for (RecordBuffer *buffer : buffers) {
        // Null pointers and repeats are skipped, so FormClose closes each buffer once.
        if (buffer && !m_buffers.contains(buffer))
            m_buffers << buffer;
    }
}

void TfrmModeloMdiChild::AbrirTabelas(std::initializer_list<RecordBuffer *> buffers)
{
    // No null check here, unlike registerBuffers, so every pointer in the list must be valid.
    for (RecordBuffer *buffer : buffers)
        buffer->open();
}

void TfrmModeloMdiChild::FecharTabelas(std::initializer_list<RecordBuffer *> buffers)
{
    for (RecordBuffer *buffer : buffers)
        buffer->close();
}

void TfrmModeloMdiChild::UpdateTabelas(std::initializer_list<RecordBuffer *> buffers)
{
    for (RecordBuffer *buffer : buffers)
        buffer->refresh();
}

void TfrmModeloMdiChild::AppendTabelas(std::initializer_list<RecordBuffer *> buffers)
{
    for (RecordBuffer *buffer : buffers) {
        buffer->open();
        // open comes before append so the blank row goes into an open buffer.
        buffer->append();
    }
}

bool TfrmModeloMdiChild::SetaEstadoRegistro(RecordBuffer &buffer, const QVariantList &key, int modo)
{
    // With key {42}: if the row exists, the buffer is put in edit mode and true is returned.
    buffer.open(key);
    if (!buffer.isEmpty()) {
        buffer.edit();
        return true;
    }
    // Any modo other than 1 leaves the buffer open and empty.
    if (modo == 1) {
        buffer.append();
        const QStringList &keys = buffer.keyColumns();
        // Key values go to key columns pairwise, up to the shorter list: with columns [A, B] and
        // key [7], only A is set, to 7.
        for (int i = 0; i < keys.size() && i < key.size(); ++i) {
            // A key column that the buffer lacks is skipped rather than set.
            if (buffer.hasColumn(keys.at(i)))
                buffer.setValue(keys.at(i), key.at(i));
        }
    }
    return false;
}

bool TfrmModeloMdiChild::GravarRegistro(RecordBuffer &buffer)
{
    try {
        buffer.post();
        return true;
    } catch (const DatabaseError &error) {
        // Explained against an empty RegisterDefinition; when there is no explanation, the
        // original error is rethrown unchanged.
        const auto refusal = RegisterStore::explain(error, RegisterDefinition());
        if (!refusal)
            throw;
        Dialogs::warning(refusal->message, {}, this);
        return false;
    }
}

void TfrmModeloMdiChild::LimpaTodosOsLockups()
{
    const QList<TQXLockup *> lookups = findChildren<TQXLockup *>();
    for (TQXLockup *lookup : lookups)
        lookup->ClearResult();
}

void TfrmModeloMdiChild::ProcuraRegistrosLockups()
{
    const QList<TQXLockup *> lookups = findChildren<TQXLockup *>();
    for (TQXLockup *lookup : lookups)
        lookup->FindRecord(false);
}

bool TfrmModeloMdiChild::askToConfirm(const QString &pergunta, const QString &titulo)
{
    // Passing Answer::No as the default means Enter alone does not confirm.
    return Dialogs::question(pergunta, titulo, this, Dialogs::Answer::No);
}

qint64 TfrmModeloMdiChild::GeraProximoRegistro(const QString &generator)
{
    return services().keys.GeraProximoRegistro(generator);
}

int TfrmModeloMdiChild::GetLogId(const QString &descricao)
{
    return services().log.GetLogId(descricao);
}

QString TfrmModeloMdiChild::GloGetConfigSystemValue(const QString &campo, const QString &usuario)
{
    return services().config.empresa(campo, usuario);
}

QDateTime TfrmModeloMdiChild::UnionDateTime(const QString &data, const QString &hora)
{
    return DateTimeText::UnionDateTime(data, hora);
}

bool TfrmModeloMdiChild::IsDataValida(const QString &data)
{
    return DateTimeText::IsDataValida(data);
}

bool TfrmModeloMdiChild::IsHoraValida(const QString &hora)
{
    return DateTimeText::IsHoraValida(hora);
}

bool TfrmModeloMdiChild::FormCloseQuery()
{
    return true;
}

void TfrmModeloMdiChild::FormClose()
{
    // Buffers are closed in the order they were registered.
    for (RecordBuffer *buffer : std::as_const(m_buffers))
        buffer->close();
}

void TfrmModeloMdiChild::closeScreen()
{
    // Inside the main window, the frame is closed rather than only the screen, so no empty frame
    // is left behind.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void TfrmModeloMdiChild::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the screen, and a frame closing it, open.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
}

void TfrmModeloMdiChild::showEvent(QShowEvent *event)
{
    // Screens build their groups in their constructors: by the first show
    // every label is there to be measured.
    if (!m_formAligned) {
        // The flag is set before aligning, so later shows, such as a restore after minimising, do
        // not measure again.
        m_formAligned = true;
        FormLayout::alignLabelColumns(this);
    }
    QWidget::showEvent(event);
}

void TfrmModeloMdiChild::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // close() goes through closeEvent, so FormCloseQuery can still refuse; the screen's
        // deletion then closes its frame through the queued link made in addWindow.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace corvalis
