/*
 * A code field, a search button and a read-only description field, driven by a LookupDefinition.
 * Leaving the code field or pressing Enter in it runs FindRecord, unless that exact text was
 * already looked up. FindRecord fills the description, may show the definition's message and emits
 * found, notFound or inactive. Enter on an active record moves on as Tab would. F6 or the button
 * opens a search handler or list, and a chosen code is put in and looked up. m_lookedUp and m_busy
 * are shared across these paths so that the same text is not queried twice.
 */
#include "TQXLockup.h"

#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/search/TQXSearch.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace corvalis {

TQXLockup::TQXLockup(Connection &connection, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
{
    build();
}

TQXLockup::TQXLockup(Connection &connection, const LookupDefinition &definition, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
{
    build();
    setDefinition(definition);
}

void TQXLockup::build()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("edtCodigo"));
    // The filter catches F6, Enter and focus loss in the code field.
    m_code->installEventFilter(this);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("btnPesquisa"));
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(QStringLiteral("Pesquisar (F6)"));
    // The button takes no focus, so clicking it does not make the code field lose focus and run a
    // lookup.
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, &TQXLockup::openSearch);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtDescricao"));
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    // The description is shaded with the window colour so it reads as not editable.
    QPalette shaded = m_name->palette();
    shaded.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_name->setPalette(shaded);

    layout->addWidget(m_code);
    layout->addWidget(m_button);
    layout->addWidget(m_name, 1);
    // Focus given to the widget goes to the code field.
    setFocusProxy(m_code);
    setFocusPolicy(Qt::StrongFocus);
}

void TQXLockup::setDefinition(const LookupDefinition &definition)
{
    m_definition = definition;
    // A code length below 1 is treated as 1.
    const int length = std::max(1, definition.codeLength);
    if (definition.textCode) {
        m_code->setValidator(nullptr);
        m_code->setMaxLength(length);
    } else {
        // Numeric codes accept only digits, up to the code length, and an empty field.
        const QString pattern = QStringLiteral("\\d{0,%1}").arg(length);
        m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), m_code));
        m_code->setMaxLength(length);
    }
    // Width is sized for 4 to 10 characters plus two. A length of 6 fits "00000000" plus 8 pixels,
    // and a length of 2 fits six zeros.
    const int chars = std::clamp(length, 4, 10);
    m_code->setFixedWidth(m_code->fontMetrics().horizontalAdvance(QString(chars + 2, u'0')) + 8);
    m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(QString(24, u'x')));
}

void TQXLockup::setReadOnly(bool readOnly)
{
    m_code->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}

bool TQXLockup::isReadOnly() const
{
    return m_code->isReadOnly();
}

QVariant TQXLockup::code() const
{
    const QString text = m_code->text().trimmed();
    if (text.isEmpty())
        return {};
    if (m_definition.textCode)
        return text;
    // Numeric codes become integers, so "0012" gives 12. An empty field gives an invalid QVariant.
    return text.toLongLong();
}

int TQXLockup::intCode() const
{
    // Text codes always give 0.
    return m_definition.textCode ? 0 : int(m_code->text().trimmed().toLongLong());
}

void TQXLockup::setCode(const QVariant &code)
{
    const QString text = code.isNull() ? QString() : code.toString().trimmed();
    // Text codes are stored upper-cased.
    m_code->setText(m_definition.textCode ? text.toUpper() : text);
    // A description that belongs to a different code is dropped.
    if (text != m_lookedUp)
        ClearResult();
}

QString TQXLockup::description() const
{
    return m_name->text();
}

void TQXLockup::ClearResult()
{
    m_result = LookupResult();
    m_name->clear();
    m_lookedUp.clear();
}

void TQXLockup::clear()
{
    m_code->clear();
    ClearResult();
}

bool TQXLockup::FindRecord()
{
    return FindRecord(m_messages);
}

bool TQXLockup::FindRecord(bool tellUser)
{
    const QVariant typed = code();
    // The text is recorded before the query, so leaving the field with the same text does not
    // query again.
    m_lookedUp = m_code->text().trimmed();
    // An empty code clears the result and returns false without a message or signal.
    if (LookupQuery::isEmptyCode(typed, m_definition.textCode)) {
        m_result = LookupResult();
        m_name->clear();
        return false;
    }
    m_result = LookupQuery::find(m_connection, m_definition, typed);
    m_name->setText(m_result.description);
    m_name->setCursorPosition(0);
    // A record that is not found returns false after the optional message and notFound.
    if (!m_result.found) {
        if (tellUser)
            tell(m_definition.notFoundKind, m_definition.notFoundMessage);
        emit notFound();
        return false;
    }
    // An inactive record still returns true. Callers that need an active one also check
    // ActiveRecord, as TFrameRegistrosSelecionados::add does.
    if (!m_result.active) {
        if (tellUser)
            tell(m_definition.inactiveKind, m_definition.inactiveMessage);
        emit inactive();
        return true;
    }
    emit found(typed);
    return true;
}

void TQXLockup::tell(LookupDefinition::MessageKind kind, const QString &text)
{
    // With no message text, no dialog is shown and focus stays where it is.
    if (text.isEmpty())
        return;
    if (kind == LookupDefinition::MessageKind::Information)
        Dialogs::information(text, m_definition.messageTitle, this);
    else
        Dialogs::warning(text, m_definition.messageTitle, this);
    backToCode();
}

void TQXLockup::backToCode()
{
    CheckSequence::focus(m_code);
}

void TQXLockup::codeLeft(bool byEnter)
{
    // m_busy stops a focus loss raised while a lookup or search is running from starting another
    // lookup.
    if (m_busy || m_code->isReadOnly())
        return;
    const QString text = m_code->text().trimmed();
    // cleared is emitted only when a description or found record actually went away.
    if (text.isEmpty()) {
        const bool hadResult = m_result.found || !m_name->text().isEmpty();
        ClearResult();
        if (hadResult)
            emit cleared();
        if (byEnter && m_searchOnEmptyEnter)
            openSearch();
        return;
    }
    // Text that was already looked up is not queried again. Enter still moves on when the record
    // is active.
    if (text == m_lookedUp) {
        if (byEnter && ActiveRecord())
            moveForward();
        return;
    }
    m_busy = true;
    bool found = false;
    // If the lookup throws, m_busy is reset before the exception is rethrown, so later lookups are
    // not blocked.
    try {
        found = FindRecord();
    } catch (...) {
        m_busy = false;
        throw;
    }
    m_busy = false;
    if (byEnter && found && ActiveRecord())
        moveForward();
}

void TQXLockup::moveForward()
{
    // As Tab would: the screen's tab order decides where the typing goes next.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The synthetic Tab is sent to the code field, so focus moves as if the user had pressed Tab
    // there.
    QCoreApplication::sendEvent(m_code, &tab);
}

void TQXLockup::openSearch()
{
    if (m_code->isReadOnly())
        return;
    // A custom handler, when set, replaces the definition's search list.
    if (m_searchHandler) {
        m_searchHandler();
    } else if (m_definition.search.isValid()) {
        const QVariant chosen = TQXSearch::search(m_connection, m_definition.search, this);
        // Cancelling the list gives an invalid or null value, which leaves the code unchanged.
        if (chosen.isValid() && !chosen.isNull()) {
            setCode(chosen);
            m_busy = true;
            try {
                FindRecord();
            } catch (...) {
                m_busy = false;
                throw;
            }
            m_busy = false;
        }
    }
    // Focus returns to the code field in every case except read-only.
    CheckSequence::focus(m_code);
}

bool TQXLockup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_code) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // F6 is consumed only without modifiers.
            if (key->key() == Qt::Key_F6 && key->modifiers() == Qt::NoModifier) {
                openSearch();
                return true;
            }
            // Enter is consumed here, so it never reaches the line edit itself.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
                codeLeft(true);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            auto *focus = static_cast<QFocusEvent *>(event);
            // A message box or the search list taking the focus is not the user leaving the field.
            if (focus->reason() != Qt::PopupFocusReason && focus->reason() != Qt::ActiveWindowFocusReason)
                codeLeft(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvalis
