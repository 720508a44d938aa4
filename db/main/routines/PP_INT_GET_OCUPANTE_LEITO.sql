-- The admission occupying a bed at a moment, or no row.
--
-- This is the one occupancy rule every bed question goes through: a bed is
-- occupied at t by an admission open at t (DT_INTERNACAO <= t and DT_ALTA
-- empty or after t) whose room-and-bed movement in force at t names the bed.
-- The latest movement into the bed up to t is the only candidate: writing
-- operations lock the bed and never place two open admissions in it, so
-- any earlier occupant has left by then. Two index lookups, however long
-- the history.
--
-- A discharge undone by a return leaves DT_ALTA empty, yet between the
-- discharge and the return the patient was at home and the bed was free
-- (another patient may have had it): an admission whose latest discharge
-- event up to t is a discharge ('A') that a later return undid holds no
-- bed at t. Only admissions with a return after t pay for that lookup.
CREATE OR ALTER PROCEDURE PP_INT_GET_OCUPANTE_LEITO (
    CD_QUARTO INTEGER,
    CD_LEITO INTEGER,
    DATA TIMESTAMP)
RETURNS (
    CD_INTERNAMENTO INTEGER)
AS
DECLARE VARIABLE CANDIDATO INTEGER;
DECLARE VARIABLE ID_MOV INTEGER;
DECLARE VARIABLE ID_VIGENTE INTEGER;
DECLARE VARIABLE EVENTO VARCHAR(1);
BEGIN
    SELECT FIRST 1 M.CD_INTERNAMENTO, M.ID
    FROM INT_INTERNAMENTOS_MOV M
    WHERE M.TIPO = 'L' AND M.VALOR1 = :CD_QUARTO AND M.VALOR2 = :CD_LEITO
      AND M.DT_MOVIMENTO <= :DATA
    ORDER BY M.TIPO DESC, M.VALOR1 DESC, M.VALOR2 DESC, M.DT_MOVIMENTO DESC, M.ID DESC
    INTO :CANDIDATO, :ID_MOV;
    IF (CANDIDATO IS NULL) THEN
        EXIT;

    IF (NOT EXISTS (SELECT 1 FROM INT_INTERNAMENTOS I
                    WHERE I.CD_INTERNAMENTO = :CANDIDATO
                      AND I.DT_INTERNACAO <= :DATA
                      AND (I.DT_ALTA IS NULL OR I.DT_ALTA > :DATA))) THEN
        EXIT;

    IF (EXISTS (SELECT 1 FROM INT_ALTAS R
                WHERE R.CD_INTERNAMENTO = :CANDIDATO AND R.TIPO_ALTA = 'R' AND R.DT_ALTA > :DATA)) THEN
    BEGIN
        SELECT FIRST 1 A.TIPO_ALTA FROM INT_ALTAS A
        WHERE A.CD_INTERNAMENTO = :CANDIDATO AND A.DT_ALTA <= :DATA
        ORDER BY A.DT_ALTA DESC, A.CD_ALTA DESC
        INTO :EVENTO;
        IF (EVENTO = 'A') THEN
            EXIT;
    END

    SELECT ID FROM PP_INT_GET_MOV_VIGENTE(:CANDIDATO, 'L', :DATA) INTO :ID_VIGENTE;
    IF (ID_VIGENTE = ID_MOV) THEN
    BEGIN
        CD_INTERNAMENTO = CANDIDATO;
        SUSPEND;
    END
END;
