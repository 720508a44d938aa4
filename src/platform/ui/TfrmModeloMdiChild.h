#pragma once

#include <QDateTime>
#include <QVariantList>
#include <QWidget>

#include <initializer_list>

namespace corvalis {

class RecordBuffer;
class Session;
struct BaseServices;

// Base of every screen shown inside the main window. Gives the screen the
// session (connection, user, base services) and the steps every screen runs
// first:
// - creation: freed when closed, Esc closes;
// - close: FormCloseQuery may refuse (unsaved changes), then FormClose
//   releases the screen's data buffers;
// - destruction: nothing left open (buffers hold copies, never queries).
// And the helpers screens use on their data buffers.
class TfrmModeloMdiChild : public QWidget
{
    Q_OBJECT
public:
    TfrmModeloMdiChild(Session &session, QWidget *parent = nullptr);
    ~TfrmModeloMdiChild() override;

    Session &session() const { return m_session; }
    BaseServices &services() const;

    // Buffers the screen works on; FormClose closes them.
    void registerBuffers(std::initializer_list<RecordBuffer *> buffers);

    // Opens, closes, reopens (UpdateTabelas) or opens and appends a blank
    // row to each buffer (AppendTabelas).
    static void AbrirTabelas(std::initializer_list<RecordBuffer *> buffers);
    static void FecharTabelas(std::initializer_list<RecordBuffer *> buffers);
    static void UpdateTabelas(std::initializer_list<RecordBuffer *> buffers);
    static void AppendTabelas(std::initializer_list<RecordBuffer *> buffers);
    // Opens the row of the key for editing: true when it exists. Otherwise,
    // with modo 1, a new row carrying the key is appended; with modo 0 the
    // buffer is left open and empty. The buffer's SELECT takes the key as
    // its parameters.
    static bool SetaEstadoRegistro(RecordBuffer &buffer, const QVariantList &key, int modo = 1);
    // Writes the buffer's row. A refusal of the database (duplicate, code in
    // use, missing code) is told to the user in plain words and answers
    // false; other failures propagate to the application's error handler.
    bool GravarRegistro(RecordBuffer &buffer);

    // The names of every lookup of the screen cleared, or looked up again.
    void LimpaTodosOsLockups();
    void ProcuraRegistrosLockups();

    // Closes the screen, and its frame when it lives in the main window
    // (otherwise an empty frame would stay behind).
    void closeScreen();

    // A Yes/No question; No is the default answer.
    bool askToConfirm(const QString &pergunta, const QString &titulo = {});

    // Shortcuts to the base services.
    qint64 GeraProximoRegistro(const QString &generator);
    int GetLogId(const QString &descricao = {});
    QString GloGetConfigSystemValue(const QString &campo, const QString &usuario = {});
    static QDateTime UnionDateTime(const QString &data, const QString &hora);
    static bool IsDataValida(const QString &data);
    static bool IsHoraValida(const QString &hora);

protected:
    // Asked before the screen closes; false keeps it open.
    virtual bool FormCloseQuery();
    // Runs when the screen closes: releases its data.
    virtual void FormClose();

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The first show aligns the label columns of all the screen's groups.
    void showEvent(QShowEvent *event) override;

private:
    Session &m_session;
    QList<RecordBuffer *> m_buffers;
    bool m_formAligned = false;
};

} // namespace corvalis
