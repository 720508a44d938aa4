#pragma once

#include <QString>

#include <stdexcept>

namespace corvalis {

// A printout that could not be made (no printer, a printer that refuses, a
// form whose data is missing): the message is for the clerk.
class FormPrintingFailed : public std::runtime_error
{
public:
    explicit FormPrintingFailed(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Prints the numbered forms and SUS reports of an admission by the name of
// their print operation: "Imprime51", "ImprimeLaudoSUS",
// "ImprimeMudancaProcedimentoSUS", "ImprimeLaudoMedicoAIH". A name this
// printer has no operation for does nothing. A printout that fails throws
// FormPrintingFailed.
class FormPrinter
{
public:
    virtual ~FormPrinter() = default;

    virtual void ExecutaImpresso(const QString &operacao, bool imprimir, int copias, int internacao) = 0;

    // "Imprime" and the number with at least two digits: 51 gives "Imprime51", 1 "Imprime01".
    static QString operationOfForm(int numero);
};

// A printer without printouts: every name is one it has no operation for.
class NoFormPrinter : public FormPrinter
{
public:
    void ExecutaImpresso(const QString &, bool, int, int) override { }
};

} // namespace corvalis
