-- The patients whose medical-record number stands for the same number as
-- another patient's ("123" and "00000123"): one row per patient, so each
-- duplicated number gives at least two rows. Bringing such numbers to the
-- eight-digit format would make them collide.
CREATE OR ALTER PROCEDURE PP_QX_ERRO_LAUDOS
RETURNS (
    REGISTRO INTEGER,
    NOME VARCHAR(100),
    PRONTUARIO VARCHAR(20))
AS
BEGIN
    FOR SELECT C.REGISTRO, C.NOME, C.PRONTUARIO
        FROM CLIENTES C
        JOIN (SELECT FN_PRONTUARIO_NUMERO(D.PRONTUARIO) AS NUMERO
              FROM CLIENTES D
              WHERE D.PRONTUARIO IS NOT NULL
              GROUP BY 1
              HAVING COUNT(*) > 1) R ON R.NUMERO = FN_PRONTUARIO_NUMERO(C.PRONTUARIO)
        ORDER BY 3, 1
        INTO :REGISTRO, :NOME, :PRONTUARIO
    DO
        SUSPEND;
END;
