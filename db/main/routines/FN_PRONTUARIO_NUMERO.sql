-- A medical-record number as the number it stands for: its digits without
-- leading zeros, so "123", "00000123" and "12-3" are one number; NULL when
-- the text holds no number above zero.
CREATE OR ALTER FUNCTION FN_PRONTUARIO_NUMERO (TEXTO VARCHAR(20))
RETURNS VARCHAR(20)
AS
DECLARE VARIABLE I INTEGER = 1;
DECLARE VARIABLE TAMANHO INTEGER;
DECLARE VARIABLE C CHAR(1);
DECLARE VARIABLE NUMERO VARCHAR(20) = '';
BEGIN
    TAMANHO = CHAR_LENGTH(COALESCE(TEXTO, ''));
    WHILE (I <= TAMANHO) DO
    BEGIN
        C = SUBSTRING(TEXTO FROM I FOR 1);
        IF (C BETWEEN '0' AND '9' AND NOT (NUMERO = '' AND C = '0')) THEN
            NUMERO = NUMERO || C;
        I = I + 1;
    END
    RETURN NULLIF(NUMERO, '');
END;
