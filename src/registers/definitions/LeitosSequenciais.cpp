/*
 * Names and inserts a numbered run of beds for one room. name derives each bed's label from the
 * request alone, existing reads which numbers of the run the room already has, and create inserts
 * the whole run inside one transaction under one log id and returns the numbers written.
 */
#include "LeitosSequenciais.h"

#include "db/Connection.h"
#include "services/SystemLog.h"

#include <QDateTime>

namespace corvalis {

// Only references are stored, so the connection and the log must outlive this object.
LeitosSequenciais::LeitosSequenciais(Connection &connection, SystemLog &log)
    : m_connection(connection)
    , m_log(log)
{ }

QString LeitosSequenciais::name(const Pedido &pedido, int numero)
{
    const int position = numero - pedido.primeiro; // 0 for the first bed of the sequence
    QString suffix;
    if (pedido.letras) {
        int n = position;
        do {
            // Letters count from the run's start in bijective base 26: position 0 is A and 25 is
            // Z; 26 gives A (26 % 26), then n becomes 0 and prepends another A, making AA.
            suffix.prepend(QChar(u'A' + n % 26));
            n = n / 26 - 1;
        } while (n >= 0);
    } else {
        // Digits use the bed number itself, not its position, so a run starting at 5 reads "Leito
        // 5" while its letter form reads "Leito A".
        suffix = QString::number(numero);
    }
    const QString prefix = pedido.prefixo.trimmed();
    return prefix.isEmpty() ? suffix : prefix + u' ' + suffix;
}

QList<int> LeitosSequenciais::existing(const Pedido &pedido)
{
    const RowSet rows = m_connection.select(QStringLiteral("SELECT CD_LEITO FROM INT_LEITO WHERE CD_QUARTO = ? "
                                                           "AND CD_LEITO BETWEEN ? AND ? ORDER BY CD_LEITO"),
                                            {pedido.quarto, pedido.primeiro, pedido.primeiro + pedido.quantidade - 1});
    QList<int> numbers;
    for (const QVariantList &row : rows.rows())
        numbers << row.value(0).toInt();
    return numbers;
}

QList<int> LeitosSequenciais::create(const Pedido &pedido)
{
    Transaction transaction(m_connection);
    const int log = m_log.GetLogId(QStringLiteral("Leitos em sequência no quarto %1: %2 a %3")
                                       .arg(pedido.quarto)
                                       .arg(pedido.primeiro)
                                       .arg(pedido.primeiro + pedido.quantidade - 1));
    const QDateTime now = QDateTime::currentDateTime();
    QList<int> created;
    for (int i = 0; i < pedido.quantidade; ++i) {
        const int numero = pedido.primeiro + i;
        m_connection.execute(QStringLiteral("INSERT INTO INT_LEITO (CD_QUARTO, CD_LEITO, NM_LEITO, TP_LEITO, FL_ATIVO, "
                                            "DT_CADASTRO, CD_LOG) VALUES (?, ?, ?, ?, 'T', ?, ?)"),
                             {pedido.quarto, numero, name(pedido, numero),
                              pedido.tipo.trimmed().isEmpty() ? QVariant() : QVariant(pedido.tipo.trimmed()), now,
                              log});
        created << numero;
    }
    // The commit comes only after the last insert, so an exception thrown by any insert leaves
    // this transaction uncommitted.
    transaction.commit();
    return created;
}

} // namespace corvalis
