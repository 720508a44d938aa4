-- A month of a year as the statistics read it: its first day and its last
-- day, both at 00:00 (a bare date, which the period procedures take as the
-- whole day), and its number of days.
CREATE OR ALTER PROCEDURE PP_INT_EST_PERIODO_MES (
    MES INTEGER,
    ANO INTEGER)
RETURNS (
    DT_INICIAL TIMESTAMP,
    DT_FINAL TIMESTAMP,
    DIAS INTEGER)
AS
BEGIN
    DT_INICIAL = CAST(CAST(ANO AS VARCHAR(4)) || '-' || CAST(MES AS VARCHAR(2)) || '-1' AS DATE);
    DT_FINAL = DATEADD(DAY, -1, DATEADD(MONTH, 1, DT_INICIAL));
    DIAS = DATEDIFF(DAY, DT_INICIAL, DT_FINAL) + 1;
    SUSPEND;
END;
