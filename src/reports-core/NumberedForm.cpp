/*
 * Serves many printed admission forms through one class chosen by a form number. FormCatalogue
 * gives the screen class and title for that number, and body picks the layout by comparing that
 * title. build reads the admission's details with the shared statement, sets the bar code, and
 * places the identification band and the chosen bands in the section's before list. The helpers in
 * the anonymous namespace build each kind of blank band on a 190-wide area. A title with no match
 * gets twenty writing lines and one signature.
 */
#include "NumberedForm.h"

#include "AdmissionForms.h"
#include "FormCatalogue.h"

namespace corvalis {

namespace {

// Content width shared by every helper and by the identification band, so all bands line up.
constexpr qreal Width = 190;

// The building blocks of the forms' bodies.
ReportBand lines(const QString &caption, int count)
{
    // Delegates to the shared writing-lines band, passing count through with the caption and the
    // full width.
    return AdmissionForms::writingLines(QStringLiteral("campo"), caption, count, Width);
}

// Weights are relative, not units: each is divided by their sum and scaled to 190. {14, 10, 56,
// 20} becomes 26.6, 19, 106.4 and 38; {5, 60, 20, 15} gives 9.5, 114, 38 and 28.5. Captions and
// widths are passed on as given.
ReportBand grid(const QStringList &captions, const QList<qreal> &weights, int rows)
{
    qreal total = 0;
    for (qreal w : weights)
        total += w;
    QList<qreal> widths;
    for (qreal w : weights)
        widths << w / total * Width;
    return AdmissionForms::blankGrid(QStringLiteral("grade"), captions, widths, rows);
}

// The band height stays 6 whatever the text's length; the label wraps within the 190 width.
ReportBand paragraph(const QString &text)
{
    ReportBand band(QStringLiteral("texto"), 6);
    band.add(ReportElement::label(QRectF(0, 1, Width, 5), text, ReportStyle::normal(9).withWrap()));
    return band;
}

ReportBand blanks(const QStringList &captions, int perLine = 3)
{
    const int rows = int((captions.size() + perLine - 1) / perLine);
    ReportBand band(QStringLiteral("campos"), rows * 10.0 + 1);
    const qreal w = Width / perLine;
    for (int i = 0; i < captions.size(); ++i)
        band.add(ReportElement::box(QRectF((i % perLine) * w, (i / perLine) * 10.0, w, 10), captions.at(i),
                                    ReportCell::text(QString())));
    return band;
}

// A bold caption at y 1, then check boxes from y 7 in rows 6 apart, each 4 high and 2 narrower
// than its column. Six items at 3 per row give 2 rows and a band 7 + 12 = 19 high. Four items at 4
// per row give 1 row and a band 13 high.
ReportBand checks(const QString &caption, const QStringList &items, int perLine = 3)
{
    const int rows = int((items.size() + perLine - 1) / perLine);
    ReportBand band(QStringLiteral("opções"), 7 + rows * 6.0);
    band.add(ReportElement::label(QRectF(0, 1, Width, 5), caption, ReportStyle::boldText(9)));
    const qreal w = Width / perLine;
    for (int i = 0; i < items.size(); ++i)
        band.add(ReportElement::checkBox(QRectF((i % perLine) * w, 7 + (i / perLine) * 6.0, w - 2, 4), items.at(i),
                                         ReportCell::text(QString())));
    return band;
}

// Splits the width evenly, one 22-high signature block per caption: two captions get 95 each,
// three about 63.3.
ReportBand signatures(const QStringList &captions)
{
    ReportBand band(QStringLiteral("assinaturas"), 24);
    const qreal w = Width / captions.size();
    for (int i = 0; i < captions.size(); ++i)
        AdmissionForms::addSignature(band, QRectF(i * w, 0, w, 22), captions.at(i));
    return band;
}

// Prints one line at y 2; the default text leaves blanks for both place and date.
ReportBand dated(const QString &place = QStringLiteral("Local e data: ______________________, ____/____/______"))
{
    ReportBand band(QStringLiteral("data"), 8);
    band.add(ReportElement::label(QRectF(0, 2, Width, 5), place));
    return band;
}

// Turns a null-terminated UTF-16 literal into a QString. QStringView finds the length at the
// terminating zero, so the u"" literals keep their accented letters.
QString s(const char16_t *text)
{
    return QStringView(text).toString();
}

// Builds a QStringList from such literals, keeping their order.
QStringList list(std::initializer_list<const char16_t *> items)
{
    QStringList l;
    for (const char16_t *item : items)
        l << s(item);
    return l;
}

} // namespace

// Only the number is kept; the title and screen class are looked up from it on each call.
NumberedForm::NumberedForm(int number)
    : m_number(number)
{ }

QString NumberedForm::screenClass() const
{
    return FormCatalogue::reportClass(m_number);
}

QString NumberedForm::title() const
{
    return FormCatalogue::titleOf(m_number);
}

// Every numbered form takes the same single value, the admission code, with a default of "0".
QList<ReportParameter> NumberedForm::parameters(const ReportContext &) const
{
    return {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Código da internação"), QStringLiteral("0")}};
}

// Chooses the bands by exact, case-sensitive title text. A catalogue title that differs in any
// character, accent or space falls through to the generic body at the end. The three lists below
// are shared by several layouts: one signature caption, the five vital signs, and the two parties
// of a consent term.
QList<ReportBand> NumberedForm::body(const QString &title)
{
    const QStringList signature {QStringLiteral("Assinatura e carimbo do profissional")};
    const QStringList vitals = list({u"PA", u"FC", u"FR", u"Temp.", u"SatO2"});
    const QStringList term {QStringLiteral("Paciente ou responsável"), QStringLiteral("Médico responsável")};

    // Six boxes at three per row form a 2-row block of obstetric findings, followed by free text
    // and one signature.
    if (title == u"Avaliação da Maternidade")
        return {blanks(list(
                    {u"Gesta / Para / Aborto", u"DUM", u"Idade gestacional", u"BCF", u"Dinâmica uterina", u"Toque"})),
                lines(s(u"Queixa e história obstétrica:"), 4), lines(s(u"Avaliação e conduta:"), 6),
                signatures(signature)};
    // Birth data fills two rows of three boxes, then an 18-row nursing grid. Its observation
    // column, weight 56 of 100, is about 106 wide.
    if (title == u"Berçário")
        return {blanks(list({u"Nome do RN", u"Data/hora do nascimento", u"Peso", u"Estatura", u"Perímetro cefálico",
                             u"Apgar 1º / 5º minuto"})),
                grid(list({u"Data", u"Hora", u"Observações de enfermagem", u"Assinatura"}), {14, 10, 56, 20}, 18)};
    // Six procedure options at three per row make a 19-high check band.
    if (title == u"CIH - Berçário")
        return {blanks(list({u"Peso ao nascer", u"Idade gestacional", u"Data de admissão no berçário"})),
                checks(s(u"Procedimentos invasivos:"),
                       list({u"Cateter umbilical", u"Cateter venoso central", u"Ventilação mecânica",
                             u"Nutrição parenteral", u"Sonda gástrica", u"Outros"})),
                lines(s(u"Sinais de infecção:"), 3),
                lines(s(u"Culturas e resultados:"), 3),
                lines(s(u"Antimicrobianos em uso:"), 3),
                signatures(signature)};
    // Ends with a two-party signature band, 95 wide each.
    if (title == u"Condições de alta")
        return {checks(s(u"Condição na alta:"),
                       list({u"Melhorado", u"Curado", u"A pedido", u"Transferido", u"Evasão", u"Óbito"})),
                lines(s(u"Resumo da internação:"), 5),
                lines(s(u"Orientações de alta:"), 5),
                lines(s(u"Medicamentos prescritos:"), 4),
                blanks(list({u"Data da alta", u"Retorno em", u"Com"})),
                signatures({s(u"Médico"), s(u"Paciente ou responsável")})};
    // A cost sheet made of a grid alone: 28 rows and no signature band.
    if (title == u"Contr. Custo Ter. Intensiva")
        return {grid(list({u"Data", u"Material / medicamento / procedimento", u"Quantidade", u"Responsável"}),
                     {14, 56, 12, 18}, 28)};
    // Eight columns whose weights sum to 100; the narrowest, weight 8, are about 15.2 wide.
    if (title == u"Controle diário do RN")
        return {grid(list({u"Hora", u"Temp.", u"FC", u"FR", u"Diurese", u"Evacuação", u"Dieta", u"Observação"}),
                     {8, 8, 8, 8, 10, 10, 16, 32}, 26)};
    // The weights sum to 100, so each fluid column, at 27, is about 51.3 wide. The three 24-hour
    // totals follow as one row of boxes.
    if (title == u"Ctrle Sinais Vitais - Bal. Hídrico")
        return {grid(list({u"Hora", u"PA", u"FC", u"FR", u"Temp.", u"SatO2", u"Líquidos administrados",
                           u"Líquidos eliminados"}),
                     {8, 10, 7, 7, 7, 7, 27, 27}, 24),
                blanks(list({u"Total administrado em 24 h", u"Total eliminado em 24 h", u"Balanço hídrico"}))};
    // A care checklist by shift: the care column takes 55 of 100, about 104.5, and each shift
    // 28.5.
    if (title == u"Cuidados de enf. - UTI")
        return {grid(list({u"Cuidado de enfermagem", u"Manhã", u"Tarde", u"Noite"}), {55, 15, 15, 15}, 26)};
    if (title == u"Desc. Cirurgia/Ficha de Gastos")
        return {blanks(list({u"Cirurgião", u"Auxiliar", u"Anestesista", u"Início", u"Término", u"Sala"})),
                lines(s(u"Descrição da cirurgia:"), 8),
                grid(list({u"Material / medicamento", u"Unidade", u"Quantidade"}), {60, 20, 20}, 10)};
    if (title == u"Evolução da enfermagem")
        return {grid(list({u"Data", u"Hora", u"Evolução de enfermagem", u"Assinatura"}), {14, 10, 56, 20}, 28)};
    // History taking as six captioned line blocks, 18 lines in all, then one signature.
    if (title == u"Anamnese")
        return {lines(s(u"Queixa principal:"), 2),
                lines(s(u"História da doença atual:"), 6),
                lines(s(u"Antecedentes pessoais:"), 3),
                lines(s(u"Antecedentes familiares:"), 2),
                lines(s(u"Hábitos e medicamentos em uso:"), 3),
                lines(s(u"Hipótese diagnóstica:"), 2),
                signatures(signature)};
    // perLine 1 makes the CID field a single box 190 wide, in a band 11 high.
    if (title == u"Atestado Médico")
        return {paragraph(s(u"Atesto, para os devidos fins, que o(a) paciente acima identificado(a) esteve sob meus "
                            u"cuidados nesta instituição, necessitando de ______ dia(s) de afastamento de suas "
                            u"atividades a partir de ____/____/______.")),
                blanks(list({u"CID (com a autorização do paciente)"}), 1), dated(), signatures({s(u"Médico")})};
    // Six boxes fill two rows of three; the description of the surgical act gets the most lines,
    // 12.
    if (title == u"Descrição cirúrgica")
        return {
            blanks(list({u"Cirurgião", u"Auxiliares", u"Anestesista", u"Tipo de anestesia", u"Início", u"Término"})),
            lines(s(u"Diagnóstico pré-operatório:"), 1),
            lines(s(u"Diagnóstico pós-operatório:"), 1),
            lines(s(u"Cirurgia realizada:"), 1),
            lines(s(u"Descrição do ato cirúrgico:"), 12),
            signatures({s(u"Cirurgião")})};
    if (title == u"Evolução médica")
        return {grid(list({u"Data", u"Hora", u"Evolução médica", u"Assinatura"}), {14, 10, 56, 20}, 28)};
    // The vitals plus Glasgow make six boxes, exactly two rows of three.
    if (title == u"Exame Físico - UTI")
        return {blanks(vitals + list({u"Glasgow"})), lines(s(u"Neurológico:"), 2), lines(s(u"Cardiovascular:"), 2),
                lines(s(u"Respiratório:"), 2),       lines(s(u"Abdome:"), 2),      lines(s(u"Extremidades e pele:"), 2),
                lines(s(u"Dispositivos:"), 2),       signatures(signature)};
    // Date is 26.6 wide, exam and result 57 each, and observation 49.4.
    if (title == u"Exames da UTI")
        return {grid(list({u"Data", u"Exame", u"Resultado", u"Observação"}), {14, 30, 30, 26}, 28)};
    if (title == u"Recebimento de pertences")
        return {grid(list({u"Pertence", u"Quantidade", u"Observação"}), {50, 14, 36}, 12),
                paragraph(s(u"Declaro ter entregue os pertences acima relacionados, que ficarão sob a guarda da "
                            u"instituição e serão devolvidos na alta, mediante este recibo.")),
                dated(), signatures({s(u"Paciente ou responsável"), s(u"Funcionário que recebeu")})};
    // Each routine row has narrow Sim and Não columns of weight 8, about 15.2 wide.
    if (title == u"Rotina Med. Intensiva - UTI")
        return {grid(list({u"Rotina", u"Sim", u"Não", u"Observação"}), {40, 8, 8, 44}, 12),
                paragraph(s(u"Rotinas a verificar: sedação e analgesia, ventilação mecânica, cabeceira elevada a 30°, "
                            u"profilaxia de trombose venosa, profilaxia de úlcera de estresse, controle glicêmico, "
                            u"dieta, dispositivos invasivos que podem ser retirados.")),
                lines(s(u"Plano do dia:"), 6), signatures({s(u"Médico plantonista")})};
    // The five vital signs at three per row leave the second row with two boxes and one empty
    // column.
    if (title == u"Saída de sala")
        return {
            blanks(list({u"Hora de saída da sala", u"Destino", u"Índice de Aldrete-Kroulik"})),
            checks(s(u"Estado na saída:"),
                   list({u"Consciente", u"Sonolento", u"Sedado", u"Intubado", u"Com drenos", u"Com sonda vesical"})),
            blanks(vitals), lines(s(u"Observações:"), 5), signatures({s(u"Anestesista"), s(u"Enfermagem")})};
    // Three signatures side by side, about 63.3 wide each.
    if (title == u"Termo de alta a pedido")
        return {paragraph(s(u"Eu, abaixo assinado(a), paciente ou responsável pelo(a) paciente acima identificado(a), "
                            u"solicito a sua alta hospitalar a pedido, contra a orientação médica, declarando ter sido "
                            u"informado(a) dos riscos que essa decisão pode trazer à sua saúde e assumindo inteira "
                            u"responsabilidade por ela, isentando o hospital e a equipe médica de qualquer "
                            u"responsabilidade pelas consequências.")),
                lines(s(u"Riscos esclarecidos pelo médico:"), 4), dated(),
                signatures({s(u"Paciente ou responsável"), s(u"Testemunha"), s(u"Médico")})};
    // Uses the shared term pair: patient or guardian, and the responsible doctor.
    if (title == u"Termo de ajuste")
        return {
            paragraph(s(u"Pelo presente termo, o(a) paciente ou responsável acima identificado(a) declara estar "
                        u"ciente das condições de acomodação e dos valores ajustados com a instituição para esta "
                        u"internação, inclusive das diferenças não cobertas pelo convênio, com as quais concorda.")),
            lines(s(u"Condições ajustadas:"), 6), dated(), signatures(term)};
    // Admission boxes and line blocks come first, then a 12-row evolution grid whose evolution
    // column (66 of 100) is about 125.4 wide.
    if (title == u"UTI (Geral)")
        return {blanks(list({u"Procedência", u"Motivo da admissão na UTI", u"Data/hora da admissão"})),
                lines(s(u"Diagnósticos:"), 3), lines(s(u"Plano terapêutico:"), 5),
                grid(list({u"Data", u"Evolução", u"Assinatura"}), {14, 66, 20}, 12)};
    // Nine boxes make three full rows. Reanimation has six options in two rows; care has four, so
    // its second row holds one.
    if (title == u"RN Sala de Parto")
        return {blanks(list({u"Hora do nascimento", u"Sexo", u"Peso", u"Estatura", u"Perímetro cefálico",
                             u"Perímetro torácico", u"Apgar 1º minuto", u"Apgar 5º minuto", u"Idade gestacional"})),
                checks(s(u"Reanimação:"),
                       list({u"Não necessária", u"Oxigênio inalatório", u"VPP com máscara", u"Intubação",
                             u"Massagem cardíaca", u"Drogas"})),
                checks(s(u"Cuidados:"), list({u"Vitamina K", u"Credé", u"Identificação", u"Contato pele a pele"})),
                lines(s(u"Observações:"), 4), signatures({s(u"Pediatra")})};
    if (title == u"Req. de Exame Histopatológico")
        return {blanks(list({u"Material enviado", u"Local da coleta", u"Data da coleta"})),
                lines(s(u"Dados clínicos:"), 4), lines(s(u"Hipótese diagnóstica:"), 2),
                lines(s(u"Exames anteriores:"), 2), signatures({s(u"Médico solicitante")})};
    // Three check lists of 8, 5 and 5 items at three per row, in bands 7 + 3·6 = 25, 19 and 19
    // high.
    if (title == u"Protocolo Cirurgia Segura")
        return {
            checks(s(u"Antes da indução anestésica:"),
                   list({u"Identidade confirmada", u"Sítio demarcado", u"Procedimento confirmado",
                         u"Consentimento assinado", u"Oxímetro funcionando", u"Alergias verificadas",
                         u"Via aérea difícil avaliada", u"Risco de perda sanguínea avaliado"})),
            checks(s(u"Antes da incisão cirúrgica:"),
                   list({u"Equipe apresentada", u"Paciente, sítio e procedimento confirmados",
                         u"Antibiótico profilático", u"Exames de imagem disponíveis", u"Eventos críticos revistos"})),
            checks(s(u"Antes de o paciente sair da sala:"),
                   list({u"Procedimento registrado", u"Contagem de compressas e instrumentais", u"Peças identificadas",
                         u"Problemas com equipamentos", u"Cuidados pós-operatórios"})),
            signatures({s(u"Coordenador da lista"), s(u"Cirurgião")})};
    // A prescription pad: 16 lines, then place and date, then one signature.
    if (title == u"Receituário Médico")
        return {lines(s(u"Prescrição:"), 16), dated(), signatures({s(u"Médico")})};
    if (title == u"Termo de Responsabilidade")
        return {blanks(list({u"Nome do responsável", u"RG", u"CPF", u"Parentesco", u"Telefone", u"Endereço"})),
                paragraph(s(u"Declaro assumir a responsabilidade pelo(a) paciente acima identificado(a) durante a sua "
                            u"internação, comprometendo-me a acompanhar o tratamento, a prestar as informações "
                            u"necessárias e a responder pelas despesas não cobertas pelo convênio.")),
                dated(), signatures({s(u"Responsável"), s(u"Funcionário")})};
    // Same grid shape as the belongings receipt: 12 rows with widths 95, 26.6 and 68.4.
    if (title == u"Termo de Entrega de Material")
        return {grid(list({u"Material", u"Quantidade", u"Observação"}), {50, 14, 36}, 12),
                paragraph(s(u"Declaro ter recebido o material acima relacionado, em perfeitas condições.")), dated(),
                signatures({s(u"Quem entregou"), s(u"Quem recebeu")})};
    if (title == u"Termo Anestesia e/ou Sedação")
        return {
            paragraph(s(u"Declaro ter sido informado(a) pelo médico anestesiologista sobre a anestesia e/ou sedação "
                        u"a que serei submetido(a), suas vantagens, riscos e possíveis complicações, e que pude "
                        u"fazer perguntas, que me foram respondidas. Autorizo a sua realização e as medidas que se "
                        u"fizerem necessárias durante o procedimento.")),
            blanks(list({u"Procedimento", u"Tipo de anestesia", u"Jejum desde"})), dated(),
            signatures({s(u"Paciente ou responsável"), s(u"Anestesiologista")})};
    // Two signature bands: three blocks of about 63.3 for patient, spouse and doctor, then two of
    // 95 for the witnesses.
    if (title == u"Termo de laqueadura")
        return {
            paragraph(s(u"Declaro, por livre e espontânea vontade, solicitar a realização de laqueadura tubária, "
                        u"método de esterilização cirúrgica de caráter definitivo, tendo recebido informações sobre "
                        u"os métodos contraceptivos reversíveis, os riscos da cirurgia e a dificuldade de sua "
                        u"reversão, observado o prazo mínimo de sessenta dias entre a manifestação da vontade e o "
                        u"ato cirúrgico, conforme a lei do planejamento familiar.")),
            blanks(list({u"Data da manifestação da vontade", u"Número de filhos vivos", u"Idade"})), dated(),
            signatures({s(u"Paciente"), s(u"Cônjuge"), s(u"Médico")}),
            signatures({s(u"Testemunha"), s(u"Testemunha")})};
    if (title == u"Termo de Conhecimento")
        return {paragraph(s(u"Declaro ter sido informado(a), em linguagem clara, sobre o diagnóstico, o tratamento "
                            u"proposto, as alternativas, os riscos e os benefícios esperados, e que as minhas dúvidas "
                            u"foram esclarecidas. Estou ciente de que posso revogar este consentimento a qualquer "
                            u"momento.")),
                lines(s(u"Procedimento ou tratamento:"), 3), dated(), signatures(term)};
    if (title == u"Vigilância Epidemiológica")
        return {lines(s(u"Agravo notificado:"), 2),
                blanks(list({u"Data da notificação", u"Data dos primeiros sintomas", u"Unidade notificante"})),
                lines(s(u"Observações:"), 4), signatures(signature)};
    // Weights {10, 12, 10, 10, 58} give the drugs column 58% of 190, about 110.
    if (title == u"Ficha de anestesia")
        return {blanks(list({u"ASA", u"Jejum", u"Técnica anestésica", u"Início", u"Término", u"Peso"})),
                grid(list({u"Hora", u"PA", u"FC", u"SatO2", u"Drogas e doses"}), {10, 12, 10, 10, 58}, 18),
                lines(s(u"Intercorrências:"), 3), signatures({s(u"Anestesiologista")})};
    if (title == u"Ficha de gastos resumida")
        return {
            grid(list({u"Material / medicamento", u"Unidade", u"Quantidade", u"Observação"}), {50, 12, 12, 26}, 28)};
    // The discharge condition has five options, so its second row holds two.
    if (title == u"Ficha de internação e alta")
        return {lines(s(u"Diagnóstico de internação:"), 2),
                lines(s(u"Procedimentos realizados:"), 4),
                lines(s(u"Diagnóstico de alta:"), 2),
                checks(s(u"Condição na alta:"), list({u"Melhorado", u"Curado", u"A pedido", u"Transferido", u"Óbito"})),
                blanks(list({u"Data da alta", u"CID principal", u"CID secundário"})),
                signatures({s(u"Médico")})};
    // Nine boxes in three rows, then a short labour grid of 10 rows.
    if (title == u"Ficha Obstétrica")
        return {
            blanks(list({u"Gesta", u"Para", u"Aborto", u"DUM", u"DPP", u"Idade gestacional", u"Tipo sanguíneo",
                         u"Consultas de pré-natal", u"Sorologias"})),
            lines(s(u"Intercorrências na gestação:"), 3),
            grid(list({u"Hora", u"BCF", u"Dinâmica uterina", u"Dilatação", u"Observação"}), {10, 10, 20, 14, 46}, 10),
            signatures(signature)};
    // Five line blocks, 14 lines in all, then one signature.
    if (title == u"Histórico (UTI)")
        return {lines(s(u"História da doença atual:"), 6),
                lines(s(u"Antecedentes:"), 3),
                lines(s(u"Alergias:"), 1),
                lines(s(u"Medicamentos em uso:"), 2),
                lines(s(u"Motivo da admissão na UTI:"), 2),
                signatures(signature)};
    if (title == u"Identificação hospitalar")
        return {blanks(list({u"Acompanhante", u"Parentesco", u"Telefone de contato", u"Alergias", u"Tipo sanguíneo",
                             u"Restrições"})),
                lines(s(u"Observações:"), 3)};
    if (title == u"Ficha Notificação Infecção - CCIH")
        return {blanks(list({u"Data da notificação", u"Data do diagnóstico", u"Setor"})),
                checks(s(u"Sítio da infecção:"),
                       list({u"Trato urinário", u"Corrente sanguínea", u"Pneumonia", u"Sítio cirúrgico",
                             u"Pele e partes moles", u"Outros"})),
                lines(s(u"Micro-organismo isolado:"), 2), lines(s(u"Antimicrobianos:"), 3), signatures(signature)};
    // The four tests use perLine 4, so they fit one row of 47.5-wide columns in a 13-high band.
    if (title == u"Ficha Triagem Neonatal")
        return {blanks(list({u"Nome do RN", u"Nº da DNV", u"Data/hora do nascimento", u"Data da coleta",
                             u"Hora da coleta", u"Peso"})),
                checks(s(u"Testes realizados:"), list({u"Pezinho", u"Olhinho", u"Orelhinha", u"Coraçãozinho"}), 4),
                lines(s(u"Observações:"), 3), signatures(signature)};
    if (title == u"Ficha Controle Acompanhantes")
        return {grid(list({u"Data", u"Acompanhante", u"Documento", u"Parentesco", u"Entrada", u"Saída"}),
                     {12, 34, 16, 14, 12, 12}, 26)};
    // Nine findings fill three full rows of boxes.
    if (title == u"Internação Obstétrica")
        return {blanks(list({u"Gesta / Para / Aborto", u"Idade gestacional", u"DUM", u"Apresentação", u"BCF",
                             u"Dilatação", u"Bolsa", u"Dinâmica uterina", u"Altura uterina"})),
                lines(s(u"Queixa e história:"), 3), lines(s(u"Conduta:"), 4), signatures(signature)};
    // Six boxes in two rows, then five line blocks of 14 lines.
    if (title == u"Internamento pediátrico")
        return {blanks(list({u"Peso", u"Estatura", u"Perímetro cefálico", u"Vacinação", u"Alergias", u"Acompanhante"})),
                lines(s(u"Queixa principal:"), 2),
                lines(s(u"História da doença atual:"), 4),
                lines(s(u"Antecedentes:"), 2),
                lines(s(u"Exame físico:"), 4),
                lines(s(u"Conduta:"), 2),
                signatures(signature)};
    if (title == u"Internamento clínico")
        return {lines(s(u"Queixa principal:"), 2),
                lines(s(u"História da doença atual:"), 5),
                lines(s(u"Antecedentes:"), 2),
                lines(s(u"Exame físico:"), 4),
                lines(s(u"Hipótese diagnóstica:"), 2),
                lines(s(u"Conduta:"), 2),
                signatures(signature)};
    // The three result options fill one row.
    if (title == u"Laudo Teste Rápido de HIV")
        return {blanks(list({u"Data da coleta", u"Teste 1: lote e validade", u"Teste 2: lote e validade"})),
                checks(s(u"Resultado:"), list({u"Amostra não reagente", u"Amostra reagente", u"Inconclusiva"})),
                paragraph(s(u"Amostra reagente deve ser confirmada conforme o fluxograma do Ministério da Saúde.")),
                signatures({s(u"Responsável pelo teste")})};
    // The seven weights sum to 100; medication takes 30, about 57 wide.
    if (title == u"Partograma")
        return {grid(list({u"Hora", u"Dilatação (cm)", u"Altura da apresentação", u"BCF", u"Contrações em 10 min",
                           u"Bolsa", u"Medicação"}),
                     {8, 12, 16, 8, 16, 10, 30}, 20),
                signatures(signature)};
    // Six labour boxes in two rows, then a 12-row grid whose observation column (54 of 100) is
    // about 102.6 wide.
    if (title == u"Partograma - Ficha Perinatal")
        return {blanks(list({u"Início do trabalho de parto", u"Ruptura das membranas", u"Tipo de parto",
                             u"Hora do nascimento", u"Dequitação", u"Perda sanguínea"})),
                grid(list({u"Hora", u"Dilatação", u"BCF", u"Contrações", u"Observação"}), {10, 12, 10, 14, 54}, 12),
                signatures(signature)};
    // Nº gets weight 5, about 9.5 wide; the prescription column gets 60, about 114.
    if (title == u"Prescrição médica")
        return {grid(list({u"Nº", u"Prescrição", u"Horários", u"Checagem"}), {5, 60, 20, 15}, 24),
                signatures({s(u"Médico")})};
    if (title == u"Prescrição Médica ao RN")
        return {blanks(list({u"Peso do RN", u"Idade", u"Dieta"})),
                grid(list({u"Nº", u"Prescrição", u"Horários", u"Checagem"}), {5, 60, 20, 15}, 20),
                signatures({s(u"Pediatra")})};
    // Two grids of 12 rows each, prescription and then evolution, with no signature band.
    if (title == u"Prescrição e Evolução Médica")
        return {grid(list({u"Nº", u"Prescrição", u"Horários", u"Checagem"}), {5, 60, 20, 15}, 12),
                grid(list({u"Data", u"Hora", u"Evolução médica", u"Assinatura"}), {14, 10, 56, 20}, 12)};
    // Any title without a match, including an empty one, gets this generic body: 20 writing lines
    // and a single signature.
    return {lines(s(u"Registro:"), 20), signatures(signature)};
}

ReportDefinition NumberedForm::build(const ReportValues &values, ReportContext &context) const
{
    using namespace AdmissionForms;
    // A missing value falls back to 0. The admission feeds both the bar-code variables and the
    // section's bound value.
    const int admission = values.integer(QStringLiteral("CD_INTERNAMENTO"), 0);
    ReportDefinition d = baseDefinition(context);
    setBarcodeVariables(d, context, admission);
    addHeaderBarcode(d, false);
    ReportSection &s = d.addSection();
    s.sql = detailsStatement();
    s.values = {admission};
    // The identification band uses the same 190 width as the body. body receives title(), so the
    // catalogue's title for m_number decides the layout.
    s.before << identificationBand(Width) << body(title());
    return d;
}

} // namespace corvalis
