#include "TQXParamCheckBox.h"

#include "db/DatabaseError.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

namespace corvalis {

TQXParamCheckBox::TQXParamCheckBox(QWidget *parent)
    : QCheckBox(parent)
{ }

TQXParamCheckBox::TQXParamCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{ }

void TQXParamCheckBox::bindTo(Connection &connection, const QString &tabela, const QString &campo,
                              const QString &codigo)
{
    m_connection = &connection;
    m_tabela = tabela;
    m_campo = campo;
    m_codigo = codigo;
    // A key of the settings table reads unset as the table says, so the box
    // shows what is in force without the screen deciding it.
    if (tabela.trimmed().compare(u"EMPRESA", Qt::CaseInsensitive) == 0 && codigo.trimmed() == u"1")
        if (const SettingKey *key = SystemSettings::find(campo); key && key->type == SettingType::Flag)
            m_ligadoSemValor = key->flagUnset();
}

bool TQXParamCheckBox::isOn(const QString &valor) const
{
    const QString v = valor.trimmed();
    return m_ligadoSemValor ? v != u"F" : v == u"T";
}

void TQXParamCheckBox::Ler()
{
    ConfigStore store(connection());
    setChecked(isOn(store.GloGetConfigSystemValue(m_tabela, m_campo, m_codigo)));
}

void TQXParamCheckBox::Gravar()
{
    ConfigStore store(connection());
    store.GloSetConfigSystemValue(m_tabela, m_campo, m_codigo, isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
}

Connection &TQXParamCheckBox::connection() const
{
    // A box without its address is a mistake of the screen that made it.
    if (!m_connection || m_tabela.trimmed().isEmpty() || m_campo.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("A caixa \"%1\" não está ligada a uma configuração.").arg(text()));
    return *m_connection;
}

} // namespace corvalis
