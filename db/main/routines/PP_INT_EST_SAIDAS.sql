-- The exits (saídas) of a period: the stays (admissions 'I') whose effective
-- discharge, the admission's DT_ALTA, lies in the period; an end given as a
-- bare date covers that whole day. A discharge undone by a return has been
-- cleared from DT_ALTA and is no exit. The exit's type is CD_TIPO_ALTA of
-- the stay's latest discharge row (TIPO_ALTA 'A'; latest DT_ALTA, then the
-- higher CD_ALTA): TP_SAIDA 'O' death (41, 42, 43), 'T' external transfer
-- (31), 'A' discharge proper (any other). DIAS is the length of stay,
-- max(1, date of discharge - date of admission). Sector and physician are
-- those in force at the discharge; specialty and insurer the stay's own.
CREATE OR ALTER PROCEDURE PP_INT_EST_SAIDAS (
    DT_INICIAL TIMESTAMP,
    DT_FINAL TIMESTAMP)
RETURNS (
    CD_INTERNAMENTO INTEGER,
    CD_CONVENIO INTEGER,
    CD_ESPECIALIDADE INTEGER,
    CD_SETOR INTEGER,
    CD_MEDICO INTEGER,
    CD_TIPO_ALTA INTEGER,
    TP_SAIDA VARCHAR(1),
    DIAS INTEGER,
    DT_INTERNACAO TIMESTAMP,
    DT_ALTA TIMESTAMP)
AS
DECLARE VARIABLE FIM TIMESTAMP;
DECLARE VARIABLE INICIO TIMESTAMP;
BEGIN
    FIM = DT_FINAL;
    IF (CAST(FIM AS TIME) = TIME '00:00:00') THEN
        FIM = DATEADD(MILLISECOND, -1, DATEADD(DAY, 1, FIM));
    INICIO = CAST(CAST(DT_INICIAL AS DATE) AS TIMESTAMP);

    FOR SELECT I.CD_INTERNAMENTO, I.CD_CONVENIO, I.CD_ESPECIALIDADE, I.DT_INTERNACAO, I.DT_ALTA
        FROM INT_INTERNAMENTOS I
        WHERE I.DT_ALTA BETWEEN :INICIO AND :FIM AND I.TP_INTERNAMENTO = 'I'
        INTO :CD_INTERNAMENTO, :CD_CONVENIO, :CD_ESPECIALIDADE, :DT_INTERNACAO, :DT_ALTA
    DO
    BEGIN
        CD_TIPO_ALTA = NULL;
        SELECT FIRST 1 A.CD_TIPO_ALTA FROM INT_ALTAS A
        WHERE A.CD_INTERNAMENTO = :CD_INTERNAMENTO AND A.TIPO_ALTA = 'A'
        ORDER BY A.CD_INTERNAMENTO DESC, A.DT_ALTA DESC, A.CD_ALTA DESC
        INTO :CD_TIPO_ALTA;
        TP_SAIDA = CASE WHEN CD_TIPO_ALTA IN (41, 42, 43) THEN 'O'
                        WHEN CD_TIPO_ALTA = 31 THEN 'T'
                        ELSE 'A' END;
        DIAS = MAXVALUE(1, DATEDIFF(DAY, CAST(DT_INTERNACAO AS DATE), CAST(DT_ALTA AS DATE)));
        CD_SETOR = NULL;
        CD_MEDICO = NULL;
        SELECT VALOR1 FROM PP_INT_GET_MOV_VIGENTE(:CD_INTERNAMENTO, 'S', :DT_ALTA) INTO :CD_SETOR;
        SELECT VALOR1 FROM PP_INT_GET_MOV_VIGENTE(:CD_INTERNAMENTO, 'M', :DT_ALTA) INTO :CD_MEDICO;
        SUSPEND;
    END
END;
