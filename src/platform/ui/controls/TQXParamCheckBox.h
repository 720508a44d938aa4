#pragma once

#include <QCheckBox>

namespace corvalis {

class Connection;

// A check box bound to one configuration flag, addressed by table (Tabela),
// key (Campo) and record code (Codigo) on a connection (SQLConnection). Ler
// ticks the box from the stored flag; Gravar stores "T" or "F" from the box.
//
// Most flags are read as on only when they hold "T". Some are read as on
// unless they hold "F", so for them nothing stored means on: LigadoSemValor
// makes the box show such a flag as its readers take it, and saving what
// was shown keeps it on.
class TQXParamCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QString Tabela READ Tabela WRITE setTabela)
    Q_PROPERTY(QString Campo READ Campo WRITE setCampo)
    Q_PROPERTY(QString Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(bool LigadoSemValor READ LigadoSemValor WRITE setOnWithoutValue)
public:
    explicit TQXParamCheckBox(QWidget *parent = nullptr);
    explicit TQXParamCheckBox(const QString &text, QWidget *parent = nullptr);

    QString Tabela() const { return m_tabela; }
    void setTabela(const QString &tabela) { m_tabela = tabela; }
    QString Campo() const { return m_campo; }
    void setCampo(const QString &campo) { m_campo = campo; }
    QString Codigo() const { return m_codigo; }
    void setCodigo(const QString &codigo) { m_codigo = codigo; }
    bool LigadoSemValor() const { return m_ligadoSemValor; }
    void setOnWithoutValue(bool ligado) { m_ligadoSemValor = ligado; }
    Connection *SQLConnection() const { return m_connection; }
    void setSQLConnection(Connection *connection) { m_connection = connection; }

    // Binds the box in one call; a key of SystemSettings also takes its
    // unset reading from there.
    void bindTo(Connection &connection, const QString &tabela, const QString &campo, const QString &codigo);

    // Loads the box from the stored flag.
    void Ler();
    // Stores the box as "T" or "F". Inside a Transaction of the same
    // connection it joins that transaction.
    void Gravar();

    // Whether a stored value reads as on for this box.
    bool isOn(const QString &valor) const;

private:
    Connection &connection() const;

    Connection *m_connection = nullptr;
    QString m_tabela;
    QString m_campo;
    QString m_codigo;
    bool m_ligadoSemValor = false;
};

} // namespace corvalis
