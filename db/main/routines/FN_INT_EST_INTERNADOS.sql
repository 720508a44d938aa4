-- The stays (admissions 'I') in hospital at a moment: admitted at or before
-- it, and not discharged, or discharged after it.
CREATE OR ALTER FUNCTION FN_INT_EST_INTERNADOS (MOMENTO TIMESTAMP)
RETURNS INTEGER
AS
DECLARE VARIABLE QUANTOS INTEGER;
BEGIN
    -- Read through the discharge index: the cost follows the stays since the
    -- moment, not the whole history before it.
    SELECT (SELECT COUNT(*) FROM INT_INTERNAMENTOS I
            WHERE I.DT_ALTA > :MOMENTO
              AND I.DT_INTERNACAO + 0 <= :MOMENTO AND I.TP_INTERNAMENTO = 'I')
         + (SELECT COUNT(*) FROM INT_INTERNAMENTOS I
            WHERE I.DT_ALTA IS NULL
              AND I.DT_INTERNACAO + 0 <= :MOMENTO AND I.TP_INTERNAMENTO = 'I')
    FROM RDB$DATABASE
    INTO :QUANTOS;
    RETURN QUANTOS;
END;
