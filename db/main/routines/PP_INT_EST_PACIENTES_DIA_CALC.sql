-- The patient-days of a period: one row per stay and day on which it counts
-- one. A stay (an admission 'I'; cancelled and emergency-care ones count
-- nowhere) counts one patient-day for day d when it is in hospital at the
-- census moment of d (the end of d: admitted at or before it, discharged
-- after it or not at all), or when it was admitted and discharged on d (a
-- same-day stay counts one). The effective discharge is the admission's
-- DT_ALTA, so a discharge undone by a return counts the gap as in hospital.
--
-- Sector, room, bed, room type and physician are those of the movements in
-- force at the census moment (for a same-day stay, at its discharge);
-- specialty and insurer are the stay's own. An end given as a bare date
-- covers that whole day. Every statistics and census figure of patients
-- reads these rows, so they all agree.
--
-- The movements in force are those PP_INT_GET_MOV_VIGENTE answers (the
-- latest DT_MOVIMENTO not after the moment, ties to the higher ID), found by
-- reading each stay's movements once in that order while its days go by,
-- instead of three look-ups per day.
CREATE OR ALTER PROCEDURE PP_INT_EST_PACIENTES_DIA_CALC (
    DT_INICIAL TIMESTAMP,
    DT_FINAL TIMESTAMP)
RETURNS (
    DATA DATE,
    CD_INTERNAMENTO INTEGER,
    CD_CONVENIO INTEGER,
    TP_CONVENIO VARCHAR(1),
    CD_ESPECIALIDADE INTEGER,
    CD_MEDICO INTEGER,
    CD_SETOR INTEGER,
    CD_QUARTO INTEGER,
    CD_LEITO INTEGER,
    CD_TIPO_APOSENTO INTEGER)
AS
DECLARE VARIABLE FIM TIMESTAMP;
DECLARE VARIABLE INICIO TIMESTAMP;
DECLARE VARIABLE DIA_FIM DATE;
DECLARE VARIABLE ULTIMO DATE;
DECLARE VARIABLE CENSO TIMESTAMP;
DECLARE VARIABLE MOMENTO TIMESTAMP;
DECLARE VARIABLE DT_INTERNACAO TIMESTAMP;
DECLARE VARIABLE DT_ALTA TIMESTAMP;
DECLARE VARIABLE MOV_TIPO VARCHAR(1);
DECLARE VARIABLE MOV_VALOR1 INTEGER;
DECLARE VARIABLE MOV_VALOR2 INTEGER;
DECLARE VARIABLE MOV_DATA TIMESTAMP;
DECLARE VARIABLE HA_MOV SMALLINT;
DECLARE VARIABLE QUARTO_TIPO INTEGER;
DECLARE MOVIMENTOS CURSOR FOR (
    SELECT M.TIPO, M.VALOR1, M.VALOR2, M.DT_MOVIMENTO
    FROM INT_INTERNAMENTOS_MOV M
    WHERE M.CD_INTERNAMENTO = :CD_INTERNAMENTO AND M.TIPO IN ('M', 'S', 'L')
    ORDER BY M.DT_MOVIMENTO, M.ID);
BEGIN
    FIM = DT_FINAL;
    IF (CAST(FIM AS TIME) = TIME '00:00:00') THEN
        FIM = DATEADD(MILLISECOND, -1, DATEADD(DAY, 1, FIM));
    INICIO = CAST(CAST(DT_INICIAL AS DATE) AS TIMESTAMP);
    DIA_FIM = CAST(FIM AS DATE);

    -- The stays discharged from the period's start on, then those still in
    -- hospital: both read through the discharge index, so the cost follows
    -- the stays since the period and not the whole history before it.
    FOR SELECT I.CD_INTERNAMENTO, I.CD_CONVENIO, CV.TP_CONVENIO, I.CD_ESPECIALIDADE,
               I.DT_INTERNACAO, I.DT_ALTA
        FROM INT_INTERNAMENTOS I
        LEFT JOIN CONVENIOS CV ON CV.COD = I.CD_CONVENIO
        WHERE I.DT_ALTA >= :INICIO
          AND I.TP_INTERNAMENTO = 'I' AND I.DT_INTERNACAO + 0 <= :FIM
        UNION ALL
        SELECT I.CD_INTERNAMENTO, I.CD_CONVENIO, CV.TP_CONVENIO, I.CD_ESPECIALIDADE,
               I.DT_INTERNACAO, I.DT_ALTA
        FROM INT_INTERNAMENTOS I
        LEFT JOIN CONVENIOS CV ON CV.COD = I.CD_CONVENIO
        WHERE I.DT_ALTA IS NULL
          AND I.TP_INTERNAMENTO = 'I' AND I.DT_INTERNACAO + 0 <= :FIM
        INTO :CD_INTERNAMENTO, :CD_CONVENIO, :TP_CONVENIO, :CD_ESPECIALIDADE,
             :DT_INTERNACAO, :DT_ALTA
    DO
    BEGIN
        DATA = MAXVALUE(CAST(DT_INTERNACAO AS DATE), CAST(INICIO AS DATE));
        ULTIMO = IIF(DT_ALTA IS NULL, DIA_FIM, MINVALUE(CAST(DT_ALTA AS DATE), DIA_FIM));
        CD_MEDICO = NULL; CD_SETOR = NULL; CD_QUARTO = NULL; CD_LEITO = NULL;
        CD_TIPO_APOSENTO = NULL; QUARTO_TIPO = NULL;
        OPEN MOVIMENTOS;
        FETCH MOVIMENTOS INTO :MOV_TIPO, :MOV_VALOR1, :MOV_VALOR2, :MOV_DATA;
        HA_MOV = IIF(ROW_COUNT = 1, 1, 0);
        WHILE (DATA <= ULTIMO) DO
        BEGIN
            CENSO = DATEADD(MILLISECOND, -1, CAST(DATEADD(DAY, 1, DATA) AS TIMESTAMP));
            IF ((DT_ALTA IS NULL OR DT_ALTA > CENSO)
                OR CAST(DT_INTERNACAO AS DATE) = DATA) THEN
            BEGIN
                MOMENTO = IIF(DT_ALTA IS NOT NULL AND DT_ALTA <= CENSO, DT_ALTA, CENSO);
                -- The moments only grow from day to day, so the movements
                -- taken so far stay taken.
                WHILE (HA_MOV = 1 AND MOV_DATA <= MOMENTO) DO
                BEGIN
                    IF (MOV_TIPO = 'M') THEN
                        CD_MEDICO = MOV_VALOR1;
                    ELSE IF (MOV_TIPO = 'S') THEN
                        CD_SETOR = MOV_VALOR1;
                    ELSE
                    BEGIN
                        CD_QUARTO = MOV_VALOR1;
                        CD_LEITO = MOV_VALOR2;
                    END
                    FETCH MOVIMENTOS INTO :MOV_TIPO, :MOV_VALOR1, :MOV_VALOR2, :MOV_DATA;
                    HA_MOV = IIF(ROW_COUNT = 1, 1, 0);
                END
                IF (CD_QUARTO IS DISTINCT FROM QUARTO_TIPO) THEN
                BEGIN
                    CD_TIPO_APOSENTO = NULL;
                    SELECT Q.CD_TIPO_QUARTO FROM INT_QUARTO Q WHERE Q.CD_QUARTO = :CD_QUARTO
                    INTO :CD_TIPO_APOSENTO;
                    QUARTO_TIPO = CD_QUARTO;
                END
                SUSPEND;
            END
            DATA = DATEADD(DAY, 1, DATA);
        END
        CLOSE MOVIMENTOS;
    END
END;
