-- The rest of what an admission moved to emergency care touches, and the
-- death record of a stillbirth.

-- The stock module's movement headers and quantities. A movement charged to
-- an admission that moves to emergency care is recorded as an exit to an
-- emergency-care patient ('SPP') in both.
CREATE TABLE ESTMOVICONTROL (
    NUMERO          INTEGER NOT NULL,
    TIPO_OPERACAO   VARCHAR(3),
    DESCRICAO       VARCHAR(100),
    CONSTRAINT PK_ESTMOVICONTROL PRIMARY KEY (NUMERO)
);

CREATE TABLE ESTMOVIQUANTIDADE (
    ID              INTEGER NOT NULL,
    CONTROL         INTEGER NOT NULL,
    TIPO_OPERACAO   VARCHAR(3),
    QUANTIDADE      NUMERIC(15,4) DEFAULT 0,
    CONSTRAINT PK_ESTMOVIQUANTIDADE PRIMARY KEY (ID)
);
CREATE INDEX IX_ESTMOVIQUANTIDADE_CONTROL ON ESTMOVIQUANTIDADE (CONTROL);
CREATE SEQUENCE GEN_ESTMOVIQUANTIDADE_ID;

-- The billing module's settings the emergency-care transfer reads: the
-- physician an attendance is charged to when the admission's own does not
-- apply, and the emergency-care sector. One row, ID 1.
CREATE TABLE FAT_CONFIGURACAO (
    ID                          INTEGER NOT NULL,
    CD_MEDICO                   INTEGER DEFAULT 0,
    CD_SETOR_PRONTO_ATENDIMENTO INTEGER DEFAULT 0,
    CONSTRAINT PK_FAT_CONFIGURACAO PRIMARY KEY (ID),
    CONSTRAINT CK_FAT_CONFIGURACAO_UNICA CHECK (ID = 1)
);
INSERT INTO FAT_CONFIGURACAO (ID, CD_MEDICO, CD_SETOR_PRONTO_ATENDIMENTO) VALUES (1, 0, 0);

-- At most one per stillbirth, keyed as its birth.
CREATE TABLE INT_PARTOS_OBITO (
    ID              INTEGER NOT NULL,
    CD_INTERNAMENTO INTEGER NOT NULL,
    DT_OBITO        TIMESTAMP,
    CD_DOC_OBITO    VARCHAR(20),
    OBSERVACOES     VARCHAR(1000),
    CONSTRAINT PK_INT_PARTOS_OBITO PRIMARY KEY (ID, CD_INTERNAMENTO),
    CONSTRAINT FK_PARTO_OBITO_PARTO FOREIGN KEY (ID, CD_INTERNAMENTO)
        REFERENCES INT_PARTOS (ID, CD_INTERNAMENTO)
);

-- One link per transfer discharge.
CREATE UNIQUE INDEX UK_PATEND_INTERNACAO_ALTA ON INT_INTERNACAO_PATENDIMENTO (CD_INTERNACAO, CD_ALTA);
