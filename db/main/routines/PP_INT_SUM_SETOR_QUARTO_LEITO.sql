-- The status of every bed on each day of a period, one row per day and
-- bed, with the bed's sector, specialty and room type (the room's). A day's
-- status is the bed's at the census moment of the day (its last instant),
-- by the rule of PP_INT_GET_STATUS_LEITO: OCUPADO when a stay of
-- INT_INTERNAMENTOS_ESTADIA covers it, else INTERDITADO when an
-- interdiction of the bed, its room or its sector does, else INATIVO when
-- the bed, room or sector is switched off or the bed was registered later,
-- else DISPONIVEL. The ends are dates; both days are included.
CREATE OR ALTER PROCEDURE PP_INT_SUM_SETOR_QUARTO_LEITO (
    DT_INICIAL DATE,
    DT_FINAL DATE)
RETURNS (
    ANO SMALLINT,
    MES SMALLINT,
    DIA SMALLINT,
    CD_SETOR INTEGER,
    CD_ESPECIALIDADE INTEGER,
    CD_TIPO_QUARTO INTEGER,
    CD_QUARTO INTEGER,
    CD_LEITO INTEGER,
    STATUS VARCHAR(20))
AS
DECLARE VARIABLE DATA DATE;
DECLARE VARIABLE CENSO TIMESTAMP;
DECLARE VARIABLE ULTIMO_CENSO TIMESTAMP;
DECLARE VARIABLE ATIVO VARCHAR(1);
DECLARE VARIABLE CADASTRO TIMESTAMP;
DECLARE VARIABLE INTERDICOES INTEGER;
DECLARE VARIABLE ESTADIAS INTEGER;
DECLARE VARIABLE ESTADIA_INICIO TIMESTAMP;
DECLARE VARIABLE ESTADIA_FIM TIMESTAMP;
DECLARE VARIABLE OCUPADO SMALLINT;
BEGIN
    IF (DT_INICIAL IS NULL OR DT_FINAL IS NULL OR DT_FINAL < DT_INICIAL) THEN
        EXIT;
    ULTIMO_CENSO = DATEADD(MILLISECOND, -1, CAST(DATEADD(DAY, 1, DT_FINAL) AS TIMESTAMP));

    FOR SELECT L.CD_QUARTO, L.CD_LEITO, Q.CD_SETOR, Q.CD_ESPECIALIDADE, Q.CD_TIPO_QUARTO, L.DT_CADASTRO,
               IIF(COALESCE(L.FL_ATIVO, 'T') = 'T' AND COALESCE(Q.FL_ATIVO, 'T') = 'T'
                   AND COALESCE(S.FL_ATIVO, 'T') = 'T', 'T', 'F')
        FROM INT_LEITO L
        JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO
        JOIN SETORES S ON S.CODIGO = Q.CD_SETOR
        INTO :CD_QUARTO, :CD_LEITO, :CD_SETOR, :CD_ESPECIALIDADE, :CD_TIPO_QUARTO, :CADASTRO, :ATIVO
    DO
    BEGIN
        -- Most beds were never interdicted, and many never occupied in a
        -- given period: one look each spares the daily probes.
        SELECT COUNT(*) FROM INT_INTERDICOES D
        WHERE ((D.TIPO = 'L' AND D.VALOR1 = :CD_QUARTO AND D.VALOR2 = :CD_LEITO)
            OR (D.TIPO = 'Q' AND D.VALOR1 = :CD_QUARTO)
            OR (D.TIPO = 'S' AND D.VALOR1 = :CD_SETOR))
          AND D.DT_INICIO <= :ULTIMO_CENSO
        INTO :INTERDICOES;
        SELECT COUNT(*) FROM INT_INTERNAMENTOS_ESTADIA E
        WHERE E.CD_QUARTO = :CD_QUARTO AND E.CD_LEITO = :CD_LEITO AND E.DT_INICIO <= :ULTIMO_CENSO
        INTO :ESTADIAS;
        ESTADIA_INICIO = NULL;
        ESTADIA_FIM = NULL;

        DATA = DT_INICIAL;
        WHILE (DATA <= DT_FINAL) DO
        BEGIN
            CENSO = DATEADD(MILLISECOND, -1, CAST(DATEADD(DAY, 1, DATA) AS TIMESTAMP));
            OCUPADO = 0;
            IF (ESTADIAS > 0) THEN
            BEGIN
                -- The stay found on an earlier day often still holds the bed.
                IF (ESTADIA_INICIO IS NULL OR ESTADIA_INICIO > CENSO
                    OR (ESTADIA_FIM IS NOT NULL AND ESTADIA_FIM <= CENSO)) THEN
                BEGIN
                    ESTADIA_INICIO = NULL;
                    ESTADIA_FIM = NULL;
                    SELECT FIRST 1 E.DT_INICIO, E.DT_FIM
                    FROM INT_INTERNAMENTOS_ESTADIA E
                    WHERE E.CD_QUARTO = :CD_QUARTO AND E.CD_LEITO = :CD_LEITO AND E.DT_INICIO <= :CENSO
                    ORDER BY E.CD_QUARTO DESC, E.CD_LEITO DESC, E.DT_INICIO DESC
                    INTO :ESTADIA_INICIO, :ESTADIA_FIM;
                END
                IF (ESTADIA_INICIO IS NOT NULL AND (ESTADIA_FIM IS NULL OR ESTADIA_FIM > CENSO)) THEN
                    OCUPADO = 1;
            END

            IF (OCUPADO = 1) THEN
                STATUS = 'OCUPADO';
            ELSE IF (INTERDICOES > 0 AND EXISTS (
                         SELECT 1 FROM INT_INTERDICOES D
                         WHERE ((D.TIPO = 'L' AND D.VALOR1 = :CD_QUARTO AND D.VALOR2 = :CD_LEITO)
                             OR (D.TIPO = 'Q' AND D.VALOR1 = :CD_QUARTO)
                             OR (D.TIPO = 'S' AND D.VALOR1 = :CD_SETOR))
                           AND D.DT_INICIO <= :CENSO
                           AND (D.DT_FIM IS NULL OR D.DT_FIM > :CENSO))) THEN
                STATUS = 'INTERDITADO';
            ELSE IF (ATIVO = 'F' OR (CADASTRO IS NOT NULL AND CADASTRO > CENSO)) THEN
                STATUS = 'INATIVO';
            ELSE
                STATUS = 'DISPONIVEL';

            ANO = EXTRACT(YEAR FROM DATA);
            MES = EXTRACT(MONTH FROM DATA);
            DIA = EXTRACT(DAY FROM DATA);
            SUSPEND;
            DATA = DATEADD(DAY, 1, DATA);
        END
    END
END;
