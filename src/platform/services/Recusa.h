#pragma once

#include <QString>

namespace corvalis {

// A check that refused what a screen asked for: the text the user reads,
// how it is shown and which field gets the focus. Operations answer these
// instead of showing anything, so a screen only has to show them (and tests
// can read them) in the order the checks run.
struct Recusa
{
    enum class Tipo {
        Aviso, // warning box
        Informacao, // information box
    };

    // The field the focus returns to. Screens map them to their controls.
    enum class Campo {
        Nenhum,
        Internacao,
        Cliente,
        Convenio,
        Especialidade,
        Medico,
        Setor,
        Quarto,
        Leito,
        Cid1,
        Cid2,
        CidObitoAssociada,
        CidObitoMorte,
        TipoAlta,
        DocObito,
        Data,
        Hora,
        Estado,
        Cidade,
        Instituicao,
        Motivo,
        Procedimento,
        DataInicial,
        DataFinal,
        EspecialidadeSus,
        Prontuario,
        Telefone,
        Matricula,
        ConfirmButton, // the step's own button, once it is enabled again
        TipoQuarto,
        Item,
        Quantidade,
        Valor,
        Taxa,
        RegimeInternacao,
        CaraterInternacao,
        CartaoConvenio,
        Exame,
    };

    QString mensagem;
    Tipo tipo = Tipo::Aviso;
    QString titulo; // empty: the program's usual title for the kind of box
    Campo campo = Campo::Nenhum;

    static Recusa warning(const QString &mensagem, Campo campo, const QString &titulo = {})
    {
        return {mensagem, Tipo::Aviso, titulo, campo};
    }
    static Recusa information(const QString &mensagem, Campo campo, const QString &titulo = {})
    {
        return {mensagem, Tipo::Informacao, titulo, campo};
    }
};

} // namespace corvalis
