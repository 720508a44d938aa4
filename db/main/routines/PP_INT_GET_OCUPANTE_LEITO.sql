-- The admission occupying a bed at a moment, or no row.
--
-- This is the one occupancy rule every bed question goes through: a bed is
-- occupied at t by the admission whose stay in the bed (INT_INTERNAMENTOS_
-- ESTADIA, see PP_INT_GRAVA_ESTADIAS) covers t. An admission is in a bed
-- while in hospital (from its admission to each discharge, and from each
-- return to the next discharge) and while its room-and-bed movement in
-- force names the bed; a returned admission holds no bed between its
-- discharge and its return.
--
-- The operations never let two stays overlap on a bed, so the stay that
-- began last at or before t is the only one that can cover it: one probe
-- of IX_ESTADIA_LEITO, however long the history.
CREATE OR ALTER PROCEDURE PP_INT_GET_OCUPANTE_LEITO (
    CD_QUARTO INTEGER,
    CD_LEITO INTEGER,
    DATA TIMESTAMP)
RETURNS (
    CD_INTERNAMENTO INTEGER)
AS
DECLARE VARIABLE CANDIDATO INTEGER;
DECLARE VARIABLE FIM TIMESTAMP;
BEGIN
    SELECT FIRST 1 E.CD_INTERNAMENTO, E.DT_FIM
    FROM INT_INTERNAMENTOS_ESTADIA E
    WHERE E.CD_QUARTO = :CD_QUARTO AND E.CD_LEITO = :CD_LEITO AND E.DT_INICIO <= :DATA
    ORDER BY E.CD_QUARTO DESC, E.CD_LEITO DESC, E.DT_INICIO DESC
    INTO :CANDIDATO, :FIM;
    IF (CANDIDATO IS NOT NULL AND (FIM IS NULL OR FIM > DATA)) THEN
    BEGIN
        CD_INTERNAMENTO = CANDIDATO;
        SUSPEND;
    END
END;
