/*
 * A generic register screen driven by a RegisterDefinition. build lays out one FieldEditor per
 * field on pages and adds the buttons, while a RegisterStore holds the record buffer being edited.
 * showRecord copies the buffer into the editors under m_loading, hasChanges compares them back,
 * and copyToRecord writes only the differing values before a save. Leaving the last key column by
 * Tab, mouse or Enter (seen through eventFilter) runs codeExit, which loads the typed key or keeps
 * it as a new record. Key modes change the flow: Fixed edits the one record at fixedKey, and
 * Generator accepts only codes that already exist.
 */
#include "TfrmModeloCadastro.h"

#include "FieldEditor.h"
#include "data/DocumentNumbers.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXNumberEdit.h"
#include "ui/search/TQXSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Declared ahead because sameShown, which is defined first, falls back to it.
bool sameValue(const QVariant &a, const QVariant &b);

// As the field shows it: a money field shows no value as zero, and a masked
// field shows a value typed in another layout ("(41) 3333-4444") in its own.
bool sameShown(const RegisterField &field, const QVariant &a, const QVariant &b)
{
    // The +1 shift keeps qFuzzyCompare usable near zero. A null reads as 0.0, so an empty stored
    // money value equals a shown 0,00.
    if (field.kind == FieldKind::Money)
        return qFuzzyCompare(a.toDouble() + 1, b.toDouble() + 1);
    if (field.kind == FieldKind::Text && !field.mask.isEmpty())
        return DocumentNumbers::digits(a.toString()) == DocumentNumbers::digits(b.toString());
    return sameValue(a, b);
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null and empty text count as the same empty value.
    const bool aEmpty = a.isNull() || a.toString().isEmpty();
    const bool bEmpty = b.isNull() || b.toString().isEmpty();
    // Two empties are equal, and an empty against a non-empty is a change.
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    // If either side is a date, both are compared as dates, so a date can still match a text that
    // converts to it.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return qFuzzyCompare(a.toDouble() + 1, b.toDouble() + 1);
    // Otherwise the texts are compared without surrounding spaces, so " 12 " matches the integer
    // 12.
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

TfrmModeloCadastro::TfrmModeloCadastro(Session &session, const RegisterDefinition &definition, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_store(std::make_unique<RegisterStore>(session.services().connection, session.services().log, definition))
{
    setWindowTitle(definition.caption);
    // The screen's writeInTransaction is attached to the record buffer's after-write hook before
    // anything is loaded.
    m_store->record().setAfterWrite([this](RecordBuffer &record) { writeInTransaction(record); });
    registerBuffers({&m_store->record()});
    // build must run first, because newRecord shows the record through the editors it creates.
    build();
    newRecord();
}

TfrmModeloCadastro::~TfrmModeloCadastro() = default;

void TfrmModeloCadastro::build()
{
    const RegisterDefinition &def = m_store->definition();
    auto *layout = new QVBoxLayout(this);

    // Pages in the order their first field names them.
    QStringList pageNames;
    for (const RegisterField &field : def.fields) {
        if (!pageNames.contains(field.page))
            pageNames << field.page;
    }
    // Tabs appear only when there is more than one page. A single page sits directly in the
    // layout.
    const bool tabbed = pageNames.size() > 1;
    if (tabbed) {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("pgcCadastro"));
        layout->addWidget(m_tabs);
    }
    QHash<QString, QGridLayout *> grids;
    QHash<QString, int> nextRow;
    QHash<QString, int> nextColumn;
    for (const QString &name : pageNames) {
        auto *page = new QWidget(tabbed ? static_cast<QWidget *>(m_tabs) : this);
        // Spaces are removed for the object name: page "Dados Gerais" becomes "tabDadosGerais".
        page->setObjectName(QStringLiteral("tab") + QString(name).remove(u' '));
        auto *grid = new QGridLayout(page);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(6);
        if (tabbed)
            m_tabs->addTab(page, name.isEmpty() ? QStringLiteral("Dados") : name);
        else
            layout->addWidget(page);
        m_pages.insert(name, page);
        grids.insert(name, grid);
    }

    // Each form column is a pair of grid columns, label then editor. A formColumns of 0 or less
    // still gives one pair.
    const int pairs = std::max(1, def.formColumns);
    QList<QWidget *> chain;
    for (const RegisterField &field : def.fields) {
        QWidget *page = m_pages.value(field.page);
        QGridLayout *grid = grids.value(field.page);
        auto *editor = new FieldEditor(field, m_store->connection(), m_store->columnLength(field.column), page);
        m_editors << editor;
        // Edits refresh the status only when the screen is not filling the values itself.
        connect(editor, &FieldEditor::changed, this, [this] {
            if (!m_loading)
                refreshStatus();
        });

        // These are references into the per-page counters, so each page keeps its own row and
        // column.
        int &row = nextRow[field.page];
        int &col = nextColumn[field.page];
        const bool wide = field.wide || field.kind == FieldKind::Memo;
        // Wide fields and key fields start on a fresh row if the current row already holds
        // something.
        if ((wide || field.key) && col > 0) {
            ++row;
            col = 0;
        }
        QLabel *label = nullptr;
        if (!editor->hasOwnCaption()) {
            label = new QLabel(field.caption, page);
            label->setObjectName(QStringLiteral("lbl") + field.column.toUpper());
            label->setBuddy(editor->widget());
        }
        if (label)
            grid->addWidget(label, row, col * 2, Qt::AlignRight | Qt::AlignVCenter);
        // A wide editor spans from its editor column to the last grid column. With 2 pairs the
        // grid has columns 0 to 3, and it takes 1 to 3.
        const int span = wide ? pairs * 2 - 1 : 1;
        // Lookups, wide fields and combo boxes fill their cell. The rest keep their own size at
        // the left.
        const Qt::Alignment align = (field.kind == FieldKind::Lookup || wide || field.kind == FieldKind::Choice)
            ? Qt::Alignment()
            : Qt::AlignLeft | Qt::AlignVCenter;
        grid->addWidget(editor->widget(), row, col * 2 + 1, 1, span, align);
        // Wide and key fields end their row, and others end it once every pair is used. With 2
        // pairs, two plain fields share row 0.
        if (wide || field.key || ++col >= pairs) {
            ++row;
            col = 0;
        }
        // The screen watches every editor, and a lookup's inner code edit too, for F6, Enter and
        // leaving the key.
        editor->widget()->installEventFilter(this);
        if (TQXLockup *lookup = editor->lookup())
            lookup->codeEdit()->installEventFilter(this);
        // Read-only fields are left out of the Tab chain.
        if (!field.readOnly)
            chain << editor->widget();
    }
    for (QGridLayout *grid : std::as_const(grids)) {
        // Only editor columns stretch. The stretch on the row after the last keeps the fields at
        // the top.
        for (int c = 0; c < pairs; ++c)
            grid->setColumnStretch(c * 2 + 1, 1);
        grid->setRowStretch(grid->rowCount(), 1);
    }

    // Holds the panels added by addPanel, between the fields and the status line.
    m_extra = new QVBoxLayout;
    layout->addLayout(m_extra);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setMargin(4);
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    m_status->hide();
    layout->addWidget(m_status);

    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        // With auto-default off, Enter in a field does not press a button, since eventFilter uses
        // Enter to move between fields.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_situacao = new QLabel(this);
    m_situacao->setObjectName(QStringLiteral("lblSituacao"));
    m_situacao->setEnabled(false); // a quiet note, not a field
    layout->addWidget(m_situacao);
    m_save = button("btnGravar", QStringLiteral("&Gravar"), QStringLiteral("Grava o registro"));
    m_cancel = button("btnCancelar", QStringLiteral("&Cancelar"), QStringLiteral("Descarta as alterações"));
    m_new = button("btnNovo", QStringLiteral("&Novo"), QStringLiteral("Começa um novo registro"));
    m_delete = button("btnExcluir", QStringLiteral("&Excluir"), QStringLiteral("Exclui o registro"));
    m_search = button("btnPesquisar", QStringLiteral("&Pesquisar (F6)"), QStringLiteral("Procura um registro"));
    buttons->addStretch(1);
    m_close = button("btnFechar", QStringLiteral("&Fechar"), QStringLiteral("Fecha a tela"));
    layout->addLayout(buttons);

    // A Fixed screen has only its one record, so Novo, Excluir and Pesquisar are hidden there.
    // Excluir also needs canDelete, and Pesquisar needs a valid search.
    const bool single = def.keyMode == KeyMode::Fixed;
    m_new->setVisible(!single);
    m_delete->setVisible(!single && def.canDelete);
    m_search->setVisible(!single && def.search.isValid());

    connect(m_save, &QPushButton::clicked, this, &TfrmModeloCadastro::btnGravarClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmModeloCadastro::btnCancelarClick);
    connect(m_new, &QPushButton::clicked, this, &TfrmModeloCadastro::btnNovoClick);
    connect(m_delete, &QPushButton::clicked, this, &TfrmModeloCadastro::btnExcluirClick);
    connect(m_search, &QPushButton::clicked, this, &TfrmModeloCadastro::btnPesquisarClick);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // Tab follows the fields as they stand on the screen, then the buttons.
    chain << m_save << m_cancel << m_new << m_delete << m_search << m_close;
    // Each collected widget is chained to the next, fields first, then the buttons.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void TfrmModeloCadastro::addPanel(QWidget *panel)
{
    m_extra->addWidget(panel);
}

QWidget *TfrmModeloCadastro::page(const QString &caption) const
{
    // Pages are keyed by the page name the definition gives. An unknown name gives null.
    return m_pages.value(caption);
}

FieldEditor *TfrmModeloCadastro::editor(const QString &column) const
{
    // Returns the first editor whose column matches, ignoring case, or null when the column has no
    // editor.
    for (FieldEditor *e : m_editors) {
        if (e->column().compare(column, Qt::CaseInsensitive) == 0)
            return e;
    }
    return nullptr;
}

QWidget *TfrmModeloCadastro::fieldWidget(const QString &column) const
{
    FieldEditor *e = editor(column);
    return e ? e->widget() : nullptr;
}

QVariant TfrmModeloCadastro::value(const QString &column) const
{
    FieldEditor *e = editor(column);
    // A column without an editor is read from the record buffer, and setValue writes such a column
    // there.
    return e ? e->value() : m_store->record().value(column);
}

void TfrmModeloCadastro::setValue(const QString &column, const QVariant &value)
{
    if (FieldEditor *e = editor(column))
        e->setValue(value);
    else
        m_store->record().setValue(column, value);
    // Editors block their signals while being set, so the status is refreshed here explicitly.
    refreshStatus();
}

QList<QWidget *> TfrmModeloCadastro::buttons() const
{
    return {m_save, m_cancel, m_new, m_delete, m_search, m_close};
}

void TfrmModeloCadastro::showRecord()
{
    // m_loading keeps codeExit and the change handlers from reacting while the editors are filled.
    m_loading = true;
    const RecordBuffer &record = m_store->record();
    for (FieldEditor *e : std::as_const(m_editors))
        e->setValue(record.value(e->column()));
    m_loading = false;
    // The buttons and status are updated once, after every field is set.
    updateButtons();
    refreshStatus();
}

void TfrmModeloCadastro::updateButtons()
{
    // Nothing stored yet, nothing to delete.
    m_delete->setEnabled(!m_store->isNew());
}

void TfrmModeloCadastro::copyToRecord()
{
    RecordBuffer &record = m_store->record();
    for (FieldEditor *e : std::as_const(m_editors)) {
        // Read-only fields are never written from the screen.
        if (e->field().readOnly)
            continue;
        const QVariant shown = e->value();
        // Only values that differ as shown are written. A stored value in another form, such as a
        // null money value or a phone without its mask, is not replaced by its on-screen
        // equivalent.
        if (!sameShown(e->field(), shown, record.value(e->column())))
            record.setValue(e->column(), shown);
    }
}

bool TfrmModeloCadastro::hasChanges() const
{
    // Uses the same comparison as copyToRecord, but also skips the key columns.
    const RecordBuffer &record = m_store->record();
    for (FieldEditor *e : m_editors) {
        // A different code is another record, not a change of this one.
        if (e->field().readOnly || e->field().key)
            continue;
        if (!sameShown(e->field(), e->value(), record.value(e->column())))
            return true;
    }
    return false;
}

void TfrmModeloCadastro::refreshStatus()
{
    QString text;
    // Fixed screens show a note only when something changed. The others name the record's state
    // and add " (alterado)" when it changed, e.g. "Alterando o registro 120 (alterado)".
    if (definition().keyMode == KeyMode::Fixed)
        text = hasChanges() ? QStringLiteral("Alterado, não gravado") : QString();
    else if (m_store->isNew())
        text = QStringLiteral("Novo registro");
    else
        text = QStringLiteral("Alterando o registro %1").arg(m_store->record().keyValues().last().toString());
    if (definition().keyMode != KeyMode::Fixed && hasChanges())
        text += QStringLiteral(" (alterado)");
    m_situacao->setText(text);
}

void TfrmModeloCadastro::focusFirstField()
{
    for (FieldEditor *e : std::as_const(m_editors)) {
        // Focus goes to the first editable, enabled editor in definition order.
        if (!e->isReadOnly() && e->widget()->isEnabled()) {
            CheckSequence::focus(e->widget());
            return;
        }
    }
}

void TfrmModeloCadastro::newRecord()
{
    m_store->startNew();
    showRecord();
    // A Fixed screen's fresh record is handled as loaded; on the other screens it is handled as a
    // new record prepared.
    if (definition().keyMode == KeyMode::Fixed)
        recordLoaded();
    else
        newRecordPrepared();
    focusFirstField();
}

bool TfrmModeloCadastro::loadRecord(const QVariantList &key)
{
    const bool found = m_store->load(key);
    // In Generator mode a key that is not stored is refused: the screen starts over with a new
    // record and the call answers false.
    if (!found && definition().keyMode == KeyMode::Generator) {
        Dialogs::information(definition().notFoundMessage, {}, this);
        newRecord();
        return false;
    }
    showRecord();
    // Outside Generator mode, a key that is not found goes on as a new record.
    if (found)
        recordLoaded();
    else
        newRecordPrepared();
    return found;
}

QVariantList TfrmModeloCadastro::typedKey() const
{
    QVariantList key;
    // Key values come from the editors, or from the buffer for key columns that have no editor.
    for (const QString &column : definition().keyColumns())
        key << value(column);
    return key;
}

bool TfrmModeloCadastro::isKeyComplete(const QVariantList &key) const
{
    const QStringList columns = definition().keyColumns();
    for (int i = 0; i < columns.size(); ++i) {
        // The definition's field is dereferenced for each key column, so every key column must be
        // a defined field.
        if (RegisterStore::isBlank(*definition().field(columns.at(i)), key.value(i)))
            return false;
    }
    // A definition with no key columns never counts as complete.
    return !columns.isEmpty();
}

bool TfrmModeloCadastro::discardChanges()
{
    // With no changes nothing is lost, so no question is asked.
    if (!hasChanges())
        return true;
    return askToConfirm(QStringLiteral("As alterações deste registro ainda não foram gravadas.\r\n"
                                       "Deseja descartá-las?"));
}

void TfrmModeloCadastro::codeExit()
{
    // Does nothing while values are being loaded, or on Fixed screens, where the key is not typed.
    if (m_loading || definition().keyMode == KeyMode::Fixed)
        return;
    const QVariantList typed = typedKey();
    // A partly typed key waits for the rest.
    if (!isKeyComplete(typed))
        return;
    // The record on screen already has this key.
    const QVariantList current = m_store->record().keyValues();
    bool same = true;
    for (int i = 0; i < typed.size(); ++i)
        same = same && sameValue(typed.at(i), current.value(i));
    // The same key needs no reload, except on a new record in Generator mode, where the typed code
    // still has to be checked against the stored ones.
    if (same && (!m_store->isNew() || definition().keyMode != KeyMode::Generator))
        return;

    const QStringList keyColumns = definition().keyColumns();
    // Puts the record's own key back into the key editors and returns to the last key column. Used
    // whenever the typed key is refused.
    auto backToCurrentKey = [&] {
        m_loading = true;
        for (int i = 0; i < typed.size(); ++i)
            editor(keyColumns.at(i))->setValue(current.value(i));
        m_loading = false;
        CheckSequence::focus(fieldWidget(keyColumns.last()));
    };
    const bool exists = m_store->exists(typed);
    if (!exists && definition().keyMode == KeyMode::Generator) {
        // Codes are drawn by the system: a code nobody has is a typing
        // mistake, and what is on screen stays as it was.
        Dialogs::information(definition().notFoundMessage, {}, this);
        backToCurrentKey();
        return;
    }
    // Another record is about to replace what is on screen.
    if ((exists || !m_store->isNew()) && !discardChanges()) {
        backToCurrentKey();
        return;
    }
    // A new record keeps what was typed in its other fields.
    QVariantMap keep;
    // Only a new record moving to a key nobody has carries its other fields over. For example, a
    // name typed before the code 120 stays once 120 turns out to be new.
    if (m_store->isNew() && !exists) {
        for (FieldEditor *e : std::as_const(m_editors)) {
            if (!e->field().key)
                keep.insert(e->column(), e->value());
        }
    }
    loadRecord(typed);
    if (!keep.isEmpty()) {
        m_loading = true;
        for (auto it = keep.cbegin(); it != keep.cend(); ++it) {
            // Null values are not restored, so fields the user left empty keep what loadRecord put
            // there.
            if (!it.value().isNull())
                editor(it.key())->setValue(it.value());
        }
        m_loading = false;
        // The values were restored under m_loading, so the status is refreshed once at the end.
        refreshStatus();
    }
}

void TfrmModeloCadastro::btnGravarClick()
{
    ButtonsBusy busy(buttons(), [this] { updateButtons(); });
    // The screen's values go into the buffer first, so the store's field and record checks see
    // what is typed.
    copyToRecord();

    CheckSequence checks(this);
    for (FieldEditor *e : std::as_const(m_editors)) {
        // For each field, the editor's own problem is checked before the store's rule for that
        // field.
        checks.problem([e] { return e->problem(); }, e->widget());
        checks.problem(
            [this, e] {
                const auto refusal = m_store->checkField(e->field());
                return refusal ? refusal->message : QString();
            },
            e->widget());
    }
    QString recordFocus;
    // The record check has no widget of its own, so it passes the column to focus through
    // recordFocus.
    checks.problem(
        [this, &recordFocus] {
            const auto refusal = m_store->checkRecord();
            recordFocus = refusal ? refusal->column : QString();
            return refusal ? refusal->message : QString();
        },
        nullptr);
    // The screen adds its own checks last.
    validateScreen(checks);
    if (!checks.run()) {
        if (!recordFocus.isEmpty())
            CheckSequence::focus(fieldWidget(recordFocus));
        return;
    }

    // Taken before saving, since a saved record is no longer new.
    const bool inserting = m_store->isNew();
    const auto refusal = m_store->save(false);
    if (refusal) {
        Dialogs::warning(refusal->message, {}, this);
        CheckSequence::focus(refusal->column.isEmpty() ? nullptr : fieldWidget(refusal->column));
        return;
    }
    const QVariantList key = m_store->lastSavedKey();
    // The code is shown only when inserting a record with a single key column on a screen that is
    // not Fixed, e.g. "Registro gravado com sucesso! Código: 120."
    Dialogs::information(inserting && definition().keyColumns().size() == 1 && definition().keyMode != KeyMode::Fixed
                             ? QStringLiteral("Registro gravado com sucesso! Código: %1.").arg(key.value(0).toString())
                             : QStringLiteral("Registro gravado com sucesso!"),
                         {}, this);
    afterSave();
    emit recordSaved(key);
    // After a save, a Fixed screen reloads its record and the others start a new one.
    if (definition().keyMode == KeyMode::Fixed)
        loadRecord(definition().fixedKey);
    else
        newRecord();
}

void TfrmModeloCadastro::btnCancelarClick()
{
    ButtonsBusy busy(buttons(), [this] { updateButtons(); });
    // The question is asked even when nothing changed.
    if (!askToConfirm(QStringLiteral("Tem certeza que deseja cancelar as alterações?")))
        return;
    if (definition().keyMode == KeyMode::Fixed)
        loadRecord(definition().fixedKey);
    else
        newRecord();
}

void TfrmModeloCadastro::btnNovoClick()
{
    // Only unsaved changes lead to a question.
    if (!discardChanges())
        return;
    newRecord();
}

void TfrmModeloCadastro::btnExcluirClick()
{
    ButtonsBusy busy(buttons(), [this] { updateButtons(); });
    // A record that was never stored cannot be deleted.
    if (m_store->isNew()) {
        Dialogs::information(QStringLiteral("Escolha um registro gravado para excluir, verifique!"), {}, this);
        return;
    }
    if (!askToConfirm(QStringLiteral("Tem certeza que deseja excluir este registro?")))
        return;
    const auto refusal = m_store->remove();
    if (refusal) {
        Dialogs::warning(refusal->message, {}, this);
        // A refused delete returns focus to the first key column.
        CheckSequence::focus(fieldWidget(definition().keyColumns().value(0)));
        return;
    }
    Dialogs::information(QStringLiteral("Registro excluído com sucesso!"), {}, this);
    newRecord();
}

void TfrmModeloCadastro::btnPesquisarClick()
{
    if (!definition().search.isValid())
        return;
    TQXSearch search(m_store->connection(), definition().search, this);
    // The search comes before the question about changes, so cancelling the search costs nothing.
    if (!search.Show().isValid())
        return;
    if (!discardChanges())
        return;
    // The key comes from the chosen row (every key column must be among the
    // search's columns; a one-column key may also be its return column).
    const QStringList keys = definition().keyColumns();
    const QVariantMap row = search.chosenRow();
    QVariantList key;
    for (const QString &column : keys)
        key << row.value(column, keys.size() == 1 ? search.chosenValue() : QVariant());
    loadRecord(key);
    focusFirstField();
}

bool TfrmModeloCadastro::FormCloseQuery()
{
    // Closing is allowed without asking when nothing changed. The answer goes back to the caller.
    if (!hasChanges())
        return true;
    return askToConfirm(
        QStringLiteral("Existem alterações que não foram gravadas.\r\nDeseja fechar a tela assim mesmo?"));
}

bool TfrmModeloCadastro::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    FieldEditor *owner = nullptr;
    // The watched widget is matched to its editor, either directly or through a lookup's code
    // edit. If several editors match, the last one wins.
    for (FieldEditor *e : std::as_const(m_editors)) {
        if (e->widget() == widget || (e->lookup() && e->lookup()->codeEdit() == widget))
            owner = e;
    }
    if (owner && owner->field().key) {
        const QStringList keys = definition().keyColumns();
        // With a key of several columns, only the last key column triggers the load.
        const bool lastKey = owner->column() == keys.last();
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // F6 on a plain key field opens the screen's search. A lookup key keeps its own F6.
            if (key->key() == Qt::Key_F6 && key->modifiers() == Qt::NoModifier && !owner->lookup()) {
                btnPesquisarClick();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && lastKey) {
            auto *focus = static_cast<QFocusEvent *>(event);
            // Only Tab, Backtab, mouse or other focus changes load the key. Switching windows or
            // opening a popup does not.
            if (focus->reason() == Qt::TabFocusReason || focus->reason() == Qt::BacktabFocusReason
                || focus->reason() == Qt::MouseFocusReason || focus->reason() == Qt::OtherFocusReason)
                codeExit();
        }
    }
    // Lookups handle Enter themselves and memos need it for new lines, so both are left out.
    if (owner && event->type() == QEvent::KeyPress && !owner->lookup() && owner->field().kind != FieldKind::Memo) {
        // Enter moves on to the next field, as the desk's keyboard habit has it.
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            if (owner->field().key && owner->column() == definition().keyColumns().last()) {
                codeExit();
                // After codeExit, focus stays on the code only for a new Generator record whose
                // code is still blank. Otherwise it moves on.
                if (!m_store->isNew() || definition().keyMode != KeyMode::Generator
                    || !RegisterStore::isBlank(owner->field(), owner->value()))
                    focusNextChild();
            } else {
                focusNextChild();
            }
            // Enter is consumed, so it never reaches the widget or a button.
            return true;
        }
    }
    // Every other event goes to the base screen's filter.
    return TfrmModeloMdiChild::eventFilter(watched, event);
}

} // namespace corvalis
