#pragma once

namespace corvalis {

class Connection;
class FormPrinter;

// Decides what is printed after a new admission, and with how many copies:
// the configured form set of the admission type or of the specialty, the SUS
// report and the procedure-change request for SUS admissions, and the AIH
// medical report of one installation and insurer.
class PostAdmissionPrinting
{
public:
    PostAdmissionPrinting(Connection &connection, FormPrinter &printer);

    void print(int internacao, int cdConvenio, int cdEspecialidade, int cdTipoInternamento);

    void ImprimeRelsPosInternacaoByEspecialidade(int internacao, int cdEspecialidade);
    void ImprimeRelsPosInternacaoByTPInternamento(int internacao, int cdTipoInternamento);

private:
    Connection &m_connection;
    FormPrinter &m_printer;
};

} // namespace corvalis
