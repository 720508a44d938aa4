#pragma once

#include "FormPrinter.h"

#include <QList>
#include <QStringList>

namespace corvalis::test {

// Records every print request instead of printing.
class RecordingFormPrinter : public FormPrinter
{
public:
    struct Call
    {
        QString operacao;
        bool imprimir;
        int copias;
        int internacao;
        bool operator==(const Call &) const = default;
    };

    void ExecutaImpresso(const QString &operacao, bool imprimir, int copias, int internacao) override
    {
        calls << Call {operacao, imprimir, copias, internacao};
    }

    // "Imprime51 x2" for each call, in order.
    QStringList summary() const
    {
        QStringList lines;
        for (const Call &call : calls)
            lines << QStringLiteral("%1 x%2").arg(call.operacao).arg(call.copias);
        return lines;
    }

    QList<Call> calls;
};

} // namespace corvalis::test
