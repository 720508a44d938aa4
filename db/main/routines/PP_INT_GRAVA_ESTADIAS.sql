-- Writes the stays of one admission again from its rows: the admission
-- (DT_INTERNACAO, DT_ALTA), its room-and-bed movements and its discharge
-- and return events. Every operation that changes any of them calls it in
-- its own transaction.
--
-- The admission is in hospital from DT_INTERNACAO to its first discharge,
-- and from each return to the discharge that follows; its own DT_ALTA ends
-- the last of those periods (none while it is empty). Events are taken in
-- the order of their moment, then of their key. Within those periods it is
-- in the bed of its room-and-bed movement in force (latest DT_MOVIMENTO,
-- then the highest ID). Empty intervals are not written.
CREATE OR ALTER PROCEDURE PP_INT_GRAVA_ESTADIAS (CD_INTERNAMENTO INTEGER)
AS
DECLARE VARIABLE PACIENTE INTEGER;
DECLARE VARIABLE ENTRADA TIMESTAMP;
DECLARE VARIABLE SAIDA TIMESTAMP;
DECLARE VARIABLE QUARTO INTEGER;
DECLARE VARIABLE LEITO INTEGER;
DECLARE VARIABLE NO_LEITO TIMESTAMP;
DECLARE VARIABLE FORA_DO_LEITO TIMESTAMP;
DECLARE VARIABLE P_INICIO TIMESTAMP;
DECLARE VARIABLE P_FIM TIMESTAMP;
DECLARE VARIABLE INICIO TIMESTAMP;
DECLARE VARIABLE FIM TIMESTAMP;

    -- The periods in hospital, in order.
    DECLARE PROCEDURE PRESENCAS (INTERNACAO INTEGER, ENTRADA TIMESTAMP, SAIDA TIMESTAMP)
    RETURNS (INICIO TIMESTAMP, FIM TIMESTAMP)
    AS
    DECLARE VARIABLE TIPO VARCHAR(1);
    DECLARE VARIABLE MOMENTO TIMESTAMP;
    DECLARE VARIABLE ABERTO TIMESTAMP;
    DECLARE VARIABLE ANTERIOR_INICIO TIMESTAMP;
    DECLARE VARIABLE ANTERIOR_FIM TIMESTAMP;
    BEGIN
        -- ABERTO: the start of the period running; ANTERIOR_*: the last
        -- period closed, answered once it is known not to be the last one.
        ABERTO = ENTRADA;
        FOR SELECT A.TIPO_ALTA, A.DT_ALTA FROM INT_ALTAS A
            WHERE A.CD_INTERNAMENTO = :INTERNACAO
            ORDER BY A.DT_ALTA, A.CD_ALTA
            INTO :TIPO, :MOMENTO
        DO
        BEGIN
            IF (TIPO = 'R' AND ABERTO IS NULL) THEN
                ABERTO = MOMENTO;
            ELSE IF (TIPO <> 'R' AND ABERTO IS NOT NULL) THEN
            BEGIN
                IF (ANTERIOR_INICIO IS NOT NULL) THEN
                BEGIN
                    INICIO = ANTERIOR_INICIO;
                    FIM = ANTERIOR_FIM;
                    SUSPEND;
                END
                ANTERIOR_INICIO = ABERTO;
                ANTERIOR_FIM = MOMENTO;
                ABERTO = NULL;
            END
        END
        IF (ABERTO IS NOT NULL) THEN
        BEGIN
            IF (ANTERIOR_INICIO IS NOT NULL) THEN
            BEGIN
                INICIO = ANTERIOR_INICIO;
                FIM = ANTERIOR_FIM;
                SUSPEND;
            END
            ANTERIOR_INICIO = ABERTO;
        END
        -- The admission's own DT_ALTA ends the last period (open while empty).
        IF (ANTERIOR_INICIO IS NOT NULL) THEN
        BEGIN
            INICIO = ANTERIOR_INICIO;
            FIM = SAIDA;
            SUSPEND;
        END
    END

BEGIN
    DELETE FROM INT_INTERNAMENTOS_ESTADIA E WHERE E.CD_INTERNAMENTO = :CD_INTERNAMENTO;
    SELECT I.CD_PACIENTE, I.DT_INTERNACAO, I.DT_ALTA FROM INT_INTERNAMENTOS I
    WHERE I.CD_INTERNAMENTO = :CD_INTERNAMENTO
    INTO :PACIENTE, :ENTRADA, :SAIDA;
    IF (PACIENTE IS NULL) THEN
        EXIT;

    FOR SELECT M.VALOR1, M.VALOR2, M.DT_MOVIMENTO,
               LEAD(M.DT_MOVIMENTO) OVER (ORDER BY M.DT_MOVIMENTO, M.ID)
        FROM INT_INTERNAMENTOS_MOV M
        WHERE M.CD_INTERNAMENTO = :CD_INTERNAMENTO AND M.TIPO = 'L'
        INTO :QUARTO, :LEITO, :NO_LEITO, :FORA_DO_LEITO
    DO
        FOR SELECT INICIO, FIM FROM PRESENCAS(:CD_INTERNAMENTO, :ENTRADA, :SAIDA)
            INTO :P_INICIO, :P_FIM
        DO
        BEGIN
            INICIO = MAXVALUE(NO_LEITO, P_INICIO);
            FIM = IIF(FORA_DO_LEITO IS NULL, P_FIM,
                      IIF(P_FIM IS NULL, FORA_DO_LEITO, MINVALUE(FORA_DO_LEITO, P_FIM)));
            IF (SAIDA IS NOT NULL AND (FIM IS NULL OR FIM > SAIDA)) THEN
                FIM = SAIDA;
            IF (FIM IS NULL OR FIM > INICIO) THEN
                INSERT INTO INT_INTERNAMENTOS_ESTADIA (CD_INTERNAMENTO, DT_INICIO, DT_FIM, CD_PACIENTE,
                                                       CD_QUARTO, CD_LEITO)
                VALUES (:CD_INTERNAMENTO, :INICIO, :FIM, :PACIENTE, :QUARTO, :LEITO);
        END
END;
