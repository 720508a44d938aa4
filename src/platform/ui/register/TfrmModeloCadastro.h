#pragma once

#include "data/RegisterStore.h"
#include "ui/TfrmModeloMdiChild.h"

#include <memory>

class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace corvalis {

class CheckSequence;
class FieldEditor;

// The one register screen: built from a RegisterDefinition, it edits one
// record at a time.
// - The code field: typing a code and leaving it (or Enter) loads that
//   record for editing; F6 or "Pesquisar" opens the register's search list;
//   an empty code means a new record (its code drawn when it is saved).
// - "Gravar" checks every field in order (required, dates and masks,
//   lookups that exist and are active, lengths, the register's own rules):
//   the first failure shows its message and takes the focus to its field.
//   Then the record is written in one transaction with its LOG_SISTEMA entry.
// - "Cancelar" asks first and then discards the changes; "Excluir" asks and
//   deletes, refusing in plain words a record that others still use.
// Subclasses add what a register has beyond its fields through the hooks.
class TfrmModeloCadastro : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    TfrmModeloCadastro(Session &session, const RegisterDefinition &definition, QWidget *parent = nullptr);
    ~TfrmModeloCadastro() override;

    RegisterStore &store() { return *m_store; }
    const RegisterDefinition &definition() const { return m_store->definition(); }
    FieldEditor *editor(const QString &column) const;
    QWidget *fieldWidget(const QString &column) const; // the editor's widget
    QVariant value(const QString &column) const; // as shown on screen
    void setValue(const QString &column, const QVariant &value);

    QPushButton *btnGravar() const { return m_save; }
    QPushButton *btnCancelar() const { return m_cancel; }
    QPushButton *btnNovo() const { return m_new; }
    QPushButton *btnExcluir() const { return m_delete; }
    QPushButton *btnPesquisar() const { return m_search; }
    // A line above the buttons for the register's status (hidden while empty).
    QLabel *lblStatus() const { return m_status; }

    bool isNewRecord() const { return m_store->isNew(); }
    // Whether the screen shows changes not yet saved.
    bool hasChanges() const;

public slots:
    // The save button ("Gravar"): checks, writes, tells, and starts a new record.
    virtual void btnGravarClick();
    // The cancel button ("Cancelar"): asks, then discards the changes.
    virtual void btnCancelarClick();
    void btnNovoClick();
    void btnExcluirClick();
    void btnPesquisarClick();
    // The code field's exit step: loads the record of the typed code.
    void codeExit();
    // Opens a record for editing (true when it exists).
    bool loadRecord(const QVariantList &key);
    // A new, empty record.
    void newRecord();

signals:
    void recordSaved(const QVariantList &key);

protected:
    // After a record is loaded for editing.
    virtual void recordLoaded() { }
    // After a new record is prepared.
    virtual void newRecordPrepared() { }
    // After a record was written.
    virtual void afterSave() { }
    // Checks of the screen's own widgets, run after the fields' checks.
    virtual void validateScreen(CheckSequence &checks) { Q_UNUSED(checks); }
    // Inside the writing transaction, after the row was written.
    virtual void writeInTransaction(RecordBuffer &record) { Q_UNUSED(record); }

    // Adds a panel of the register's own below the fields.
    void addPanel(QWidget *panel);
    // The page (tab) of the fields; created when a field names it.
    QWidget *page(const QString &caption) const;

    bool FormCloseQuery() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void showRecord();
    void copyToRecord();
    QVariantList typedKey() const;
    bool isKeyComplete(const QVariantList &key) const;
    bool discardChanges();
    void refreshStatus();
    // The buttons as the record on screen allows them.
    void updateButtons();
    void focusFirstField();
    QList<QWidget *> buttons() const;

    std::unique_ptr<RegisterStore> m_store;
    QList<FieldEditor *> m_editors;
    QHash<QString, QWidget *> m_pages;
    QTabWidget *m_tabs = nullptr;
    QVBoxLayout *m_extra = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_situacao = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_close = nullptr;
    bool m_loading = false;
};

} // namespace corvalis
