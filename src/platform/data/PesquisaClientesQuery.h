#pragma once

#include "db/RowSet.h"
#include "services/SqlStatement.h"

#include <QDateTime>

namespace corvalis {

class Connection;

// Which patients the patient search lists.
enum class TFiltroPesquisaCliente {
    Todos = 0, // every patient
    Altas = 1, // recent discharges (admission code answered)
    Internados = 2, // patients in hospital now (admission code answered)
};

// Sex restriction of the patient search.
enum class TSexoPesquisa { Masculino = 0, Feminino = 1, Todos = 2 };

// The patient-status setting of the search: which patients by their own
// active flag. Every screen passes Ativos except the one that activates and
// deactivates patients, which must find both.
enum class TStatusClientePesquisa { Ativos = 0, Inativos = 1, Todos = 2 };

// The column the typed text is looked for in.
enum class TCampoPesquisaCliente { Nome = 0, Codigo, Prontuario, Cpf, Nascimento, Mae };

// The statements of the patient search, one per filter, every value bound.
class PesquisaClientesQuery
{
public:
    struct Opcoes
    {
        TFiltroPesquisaCliente filtro = TFiltroPesquisaCliente::Todos;
        TSexoPesquisa sexo = TSexoPesquisa::Todos;
        TStatusClientePesquisa status = TStatusClientePesquisa::Ativos;
        int diasAltas = 25; // Altas: discharges of the last days
        int maxRows = 500;
        QDateTime agora; // the moment "now" (the current time when invalid)
    };

    explicit PesquisaClientesQuery(Opcoes opcoes);

    // Name searches start with the text unless anywhere is asked; an invalid
    // text for its column (letters in a code, a bad date) finds nothing.
    SqlStatement statement(TCampoPesquisaCliente campo, const QString &texto, bool qualquerParte = false) const;
    RowSet run(Connection &connection, TCampoPesquisaCliente campo, const QString &texto,
               bool qualquerParte = false) const;

    const Opcoes &opcoes() const { return m_opcoes; }

private:
    Opcoes m_opcoes;
};

} // namespace corvalis
