-- Every bed with its status at a moment, with its room, sector, room type
-- and specialty.
--
-- The status follows the rule of PP_INT_GET_STATUS_LEITO (occupied wins
-- over interdicted, interdicted over inactive), worked out here for all the
-- beds in one pass instead of calling it bed by bed: the board reads this
-- map, and the room and sector counters are sums over it, at every refresh.
-- Per bed that is one probe of IX_ESTADIA_LEITO for the stay that began last
-- at or before the moment (the occupant, as in PP_INT_GET_OCUPANTE_LEITO)
-- and, for a bed nobody occupies, probes of IX_INTERDICOES_ITEM for an
-- interdiction of the bed, its room or its sector covering the moment
-- (IX_INTERDICOES_TIPO_VALOR1 for the room and the sector). The room's type
-- and specialty are looked up once per room, before its beds are joined.
CREATE OR ALTER PROCEDURE PP_INT_GET_MAPA_LEITOS (DATA TIMESTAMP)
RETURNS (
    CD_SETOR INTEGER,
    NM_SETOR VARCHAR(60),
    CD_QUARTO INTEGER,
    NM_QUARTO VARCHAR(50),
    LEITO INTEGER,
    NM_LEITO VARCHAR(50),
    TIPO VARCHAR(60),
    STATUS VARCHAR(20),
    CD_STATUS INTEGER,
    CD_TIPO_QUARTO INTEGER,
    NM_TIPO_QUARTO VARCHAR(60),
    CD_ESPECIALIDADE INTEGER,
    NM_ESPECIALIDADE VARCHAR(60),
    CD_INTERNAMENTO INTEGER)
AS
DECLARE VARIABLE ATIVO VARCHAR(1);
DECLARE VARIABLE FIM TIMESTAMP;
BEGIN
    FOR SELECT S.CODIGO, S.SETOR, Q.CD_QUARTO, Q.NM_QUARTO, L.CD_LEITO, L.NM_LEITO,
               COALESCE(L.TP_LEITO, T.NM_TIPO_QUARTO),
               Q.CD_TIPO_QUARTO, T.NM_TIPO_QUARTO, Q.CD_ESPECIALIDADE, E.NM_ESPECIALIDADE,
               IIF(COALESCE(L.FL_ATIVO, 'T') = 'T' AND COALESCE(Q.FL_ATIVO, 'T') = 'T'
                   AND COALESCE(S.FL_ATIVO, 'T') = 'T'
                   AND (L.DT_CADASTRO IS NULL OR L.DT_CADASTRO <= :DATA), 'T', 'F')
        FROM SETORES S
        JOIN INT_QUARTO Q ON Q.CD_SETOR = S.CODIGO
        LEFT JOIN INT_TIPO_QUARTO T ON T.CD_TIPO_QUARTO = Q.CD_TIPO_QUARTO
        LEFT JOIN GLO_ESPECIALIDADES E ON E.CD_ESPECIALIDADE = Q.CD_ESPECIALIDADE
        JOIN INT_LEITO L ON L.CD_QUARTO = Q.CD_QUARTO
        INTO :CD_SETOR, :NM_SETOR, :CD_QUARTO, :NM_QUARTO, :LEITO, :NM_LEITO, :TIPO,
             :CD_TIPO_QUARTO, :NM_TIPO_QUARTO, :CD_ESPECIALIDADE, :NM_ESPECIALIDADE, :ATIVO
    DO
    BEGIN
        CD_INTERNAMENTO = NULL;
        FIM = NULL;
        SELECT FIRST 1 H.CD_INTERNAMENTO, H.DT_FIM
        FROM INT_INTERNAMENTOS_ESTADIA H
        WHERE H.CD_QUARTO = :CD_QUARTO AND H.CD_LEITO = :LEITO AND H.DT_INICIO <= :DATA
        ORDER BY H.CD_QUARTO DESC, H.CD_LEITO DESC, H.DT_INICIO DESC
        INTO :CD_INTERNAMENTO, :FIM;
        IF (CD_INTERNAMENTO IS NOT NULL AND FIM IS NOT NULL AND FIM <= DATA) THEN
            CD_INTERNAMENTO = NULL;

        IF (CD_INTERNAMENTO IS NOT NULL) THEN
        BEGIN
            CD_STATUS = 0;
            STATUS = 'OCUPADO';
        END
        ELSE IF (EXISTS (SELECT 1 FROM INT_INTERDICOES D
                         WHERE D.TIPO = 'L' AND D.VALOR1 = :CD_QUARTO AND D.VALOR2 = :LEITO
                           AND D.DT_INICIO <= :DATA AND (D.DT_FIM IS NULL OR D.DT_FIM > :DATA))
                 OR EXISTS (SELECT 1 FROM INT_INTERDICOES D
                            WHERE D.TIPO = 'Q' AND D.VALOR1 = :CD_QUARTO
                              AND D.DT_INICIO <= :DATA AND (D.DT_FIM IS NULL OR D.DT_FIM > :DATA))
                 OR EXISTS (SELECT 1 FROM INT_INTERDICOES D
                            WHERE D.TIPO = 'S' AND D.VALOR1 = :CD_SETOR
                              AND D.DT_INICIO <= :DATA AND (D.DT_FIM IS NULL OR D.DT_FIM > :DATA))) THEN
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
    END
END;
