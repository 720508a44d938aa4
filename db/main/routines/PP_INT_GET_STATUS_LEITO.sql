-- Status of one bed at a moment: 0 OCUPADO, 1 INTERDITADO, 2 INATIVO,
-- 3 DISPONIVEL. Occupied wins over interdicted, interdicted over inactive.
-- Interdicted: an interdiction of the bed, its room or its sector covers
-- the moment. Inactive: the bed, its room or its sector is switched off, or
-- the bed was registered after the moment. A bed that does not exist is
-- answered as inactive.
--
-- PP_INT_GET_MAPA_LEITOS applies this same rule to every bed at once; a
-- change here belongs there too.
CREATE OR ALTER PROCEDURE PP_INT_GET_STATUS_LEITO (
    CD_QUARTO INTEGER,
    CD_LEITO INTEGER,
    DATA TIMESTAMP)
RETURNS (
    CD_STATUS INTEGER,
    STATUS VARCHAR(20),
    CD_INTERNAMENTO INTEGER)
AS
DECLARE VARIABLE CD_SETOR INTEGER;
DECLARE VARIABLE ATIVO VARCHAR(1);
BEGIN
    SELECT Q.CD_SETOR,
           IIF(COALESCE(L.FL_ATIVO, 'T') = 'T' AND COALESCE(Q.FL_ATIVO, 'T') = 'T'
               AND COALESCE(S.FL_ATIVO, 'T') = 'T'
               AND (L.DT_CADASTRO IS NULL OR L.DT_CADASTRO <= :DATA), 'T', 'F')
    FROM INT_LEITO L
    JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO
    JOIN SETORES S ON S.CODIGO = Q.CD_SETOR
    WHERE L.CD_QUARTO = :CD_QUARTO AND L.CD_LEITO = :CD_LEITO
    INTO :CD_SETOR, :ATIVO;

    IF (CD_SETOR IS NULL) THEN
    BEGIN
        CD_STATUS = 2;
        STATUS = 'INATIVO';
        SUSPEND;
        EXIT;
    END

    SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(:CD_QUARTO, :CD_LEITO, :DATA)
    INTO :CD_INTERNAMENTO;
    IF (CD_INTERNAMENTO IS NOT NULL) THEN
    BEGIN
        CD_STATUS = 0;
        STATUS = 'OCUPADO';
    END
    ELSE IF (EXISTS (SELECT 1 FROM INT_INTERDICOES D
                     WHERE ((D.TIPO = 'L' AND D.VALOR1 = :CD_QUARTO AND D.VALOR2 = :CD_LEITO)
                         OR (D.TIPO = 'Q' AND D.VALOR1 = :CD_QUARTO)
                         OR (D.TIPO = 'S' AND D.VALOR1 = :CD_SETOR))
                       AND D.DT_INICIO <= :DATA
                       AND (D.DT_FIM IS NULL OR D.DT_FIM > :DATA))) THEN
    BEGIN
        CD_STATUS = 1;
        STATUS = 'INTERDITADO';
    END
    ELSE IF (ATIVO = 'F') THEN
    BEGIN
        CD_STATUS = 2;
        STATUS = 'INATIVO';
    END
    ELSE
    BEGIN
        CD_STATUS = 3;
        STATUS = 'DISPONIVEL';
    END
    SUSPEND;
END;
