-- The beds of a period, one row per bed and day: every bed that, at the
-- census moment of the day (its end), exists (registered at or before it),
-- and whose bed, room and sector are active. FL_INTERDITADO is 1 when an
-- interdiction of the bed, its room or its sector covers the census moment,
-- as the bed map judges it. The rows with FL_INTERDITADO 0 are the
-- bed-days (leitos-dia: the operational beds, blocked ones excluded). Sector
-- and specialty are the room's. An end given as a bare date covers that
-- whole day.
CREATE OR ALTER PROCEDURE PP_INT_EST_LEITOS_DIA_CALC (
    DT_INICIAL TIMESTAMP,
    DT_FINAL TIMESTAMP)
RETURNS (
    DATA DATE,
    CD_QUARTO INTEGER,
    CD_LEITO INTEGER,
    CD_SETOR INTEGER,
    CD_ESPECIALIDADE INTEGER,
    CD_TIPO_APOSENTO INTEGER,
    FL_INTERDITADO INTEGER)
AS
DECLARE VARIABLE FIM TIMESTAMP;
DECLARE VARIABLE DIA_FIM DATE;
DECLARE VARIABLE CENSO TIMESTAMP;
DECLARE VARIABLE CADASTRO TIMESTAMP;
DECLARE VARIABLE INTERDICOES INTEGER;
BEGIN
    FIM = DT_FINAL;
    IF (CAST(FIM AS TIME) = TIME '00:00:00') THEN
        FIM = DATEADD(MILLISECOND, -1, DATEADD(DAY, 1, FIM));
    DIA_FIM = CAST(FIM AS DATE);

    FOR SELECT L.CD_QUARTO, L.CD_LEITO, Q.CD_SETOR, Q.CD_ESPECIALIDADE, Q.CD_TIPO_QUARTO,
               L.DT_CADASTRO
        FROM INT_LEITO L
        JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO
        JOIN SETORES S ON S.CODIGO = Q.CD_SETOR
        WHERE COALESCE(L.FL_ATIVO, 'T') = 'T' AND COALESCE(Q.FL_ATIVO, 'T') = 'T'
          AND COALESCE(S.FL_ATIVO, 'T') = 'T'
        INTO :CD_QUARTO, :CD_LEITO, :CD_SETOR, :CD_ESPECIALIDADE, :CD_TIPO_APOSENTO, :CADASTRO
    DO
    BEGIN
        -- Most beds were never interdicted: one look spares the daily checks.
        SELECT COUNT(*) FROM INT_INTERDICOES D
        WHERE ((D.TIPO = 'L' AND D.VALOR1 = :CD_QUARTO AND D.VALOR2 = :CD_LEITO)
            OR (D.TIPO = 'Q' AND D.VALOR1 = :CD_QUARTO)
            OR (D.TIPO = 'S' AND D.VALOR1 = :CD_SETOR))
          AND D.DT_INICIO <= :FIM
        INTO :INTERDICOES;
        DATA = CAST(DT_INICIAL AS DATE);
        WHILE (DATA <= DIA_FIM) DO
        BEGIN
            CENSO = DATEADD(MILLISECOND, -1, CAST(DATEADD(DAY, 1, DATA) AS TIMESTAMP));
            IF (CADASTRO IS NULL OR CADASTRO <= CENSO) THEN
            BEGIN
                FL_INTERDITADO = 0;
                IF (INTERDICOES > 0) THEN
                    IF (EXISTS (SELECT 1 FROM INT_INTERDICOES D
                                WHERE ((D.TIPO = 'L' AND D.VALOR1 = :CD_QUARTO AND D.VALOR2 = :CD_LEITO)
                                    OR (D.TIPO = 'Q' AND D.VALOR1 = :CD_QUARTO)
                                    OR (D.TIPO = 'S' AND D.VALOR1 = :CD_SETOR))
                                  AND D.DT_INICIO <= :CENSO
                                  AND (D.DT_FIM IS NULL OR D.DT_FIM > :CENSO))) THEN
                        FL_INTERDITADO = 1;
                SUSPEND;
            END
            DATA = DATEADD(DAY, 1, DATA);
        END
    END
END;
