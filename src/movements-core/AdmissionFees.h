#pragma once

#include "services/Recusa.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvalis {

class Connection;

// One fee charged to an admission (INT_INTERNAMENTO_TAXA).
struct FeeLine
{
    int taxa = 0;
    QString nome;
    double quantidade = 0;
    double unitario = 0;
    double total = 0;
};

// The fees charged to an admission (TfrmTaxasInternamento) without the
// screen: the admission's billing state, the fee look-up of its insurer,
// the checks of storing a line, and the writes. Each write runs in one
// transaction that looks at the admission's billing again under a lock, so
// a line is never changed after the billing was generated, whatever the
// screen showed when it loaded the admission.
class AdmissionFees
{
public:
    static const QString Titulo; // "Taxas de internamento!"
    static const QString PerguntaExcluir; // "Tem certeza que deseja excluir este item?"

    struct Admission
    {
        bool encontrada = false;
        int internacao = 0;
        int convenio = 0;
        bool faturada = false; // billing generated: the lines are read-only
    };

    struct Fee
    {
        bool encontrada = false;
        bool ativa = false;
        QString nome;
        double valor = 0;
    };

    explicit AdmissionFees(Connection &connection);

    // Leaving "Internação:"; a refusal when the admission does not exist.
    Admission load(int internacao);
    static Recusa admissionNotFound();
    // "Status da fatura: %s."
    static QString statusText(const Admission &admission);

    QList<FeeLine> lines(int internacao);
    // The admission's line of that fee, when it has one.
    std::optional<FeeLine> line(int internacao, int taxa);

    // The fee of the insurer: other insurers' fees are not found.
    Fee fee(int convenio, int taxa);
    static std::optional<Recusa> feeRefusal(const Fee &fee);

    // Quantity times unit price, in cents.
    static double total(double quantidade, double unitario);

    // The checks of storing a line, in order.
    std::optional<Recusa> validate(int internacao, int taxa, double quantidade);
    // Stores the line with the fee's current price and the total worked out
    // again; answers it. Throws OperacaoRecusada (nothing written) when a
    // check fails, also the billing state or the fee looked at again.
    FeeLine store(int internacao, int taxa, double quantidade);
    // Removes the line; refused once the billing was generated.
    void remove(int internacao, int taxa);

private:
    std::optional<Recusa> checkAdmission(int internacao);

    Connection &m_c;
};

} // namespace corvalis
