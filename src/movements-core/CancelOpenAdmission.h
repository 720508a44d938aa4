#pragma once

#include "services/Recusa.h"

#include <QDateTime>

#include <optional>

namespace corvalis {

class Connection;
class TFrmConecta;

// Cancelling an open admission (TfrmExcluirInternamentoEmAberto) without its
// screen: the admission is closed as cancelled, never deleted: a discharge
// record of type 12 ("C"), the admission's kind "C" and its discharge date,
// in one transaction; then the SUS account it may still have is removed.
class CancelOpenAdmission
{
public:
    static const QString Pergunta; // "Tem certeza que deseja cancelar este internamento?"
    static const QString MensagemSucesso; // "Cancelamento concluído com sucesso!"
    static const QString PerguntaAbandonar; // "Deseja abandonar as alterações?"

    CancelOpenAdmission(TFrmConecta &conecta, int userCode);

    // Leaving the admission field.
    std::optional<Recusa> load(int internacao);
    // The checks of "Confirmar cancelamento", in order (before its question).
    std::optional<Recusa> validate(int internacao);
    // Checks again under a lock and cancels at the moment (now when none is
    // given); answers the discharge record's code. Throws OperacaoRecusada
    // or DatabaseError, writing nothing.
    int confirm(int internacao, const QDateTime &momento = {});

private:
    TFrmConecta &m_conecta;
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
