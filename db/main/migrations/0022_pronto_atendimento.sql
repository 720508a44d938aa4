-- Attendances of the emergency-care unit, a sibling module of the suite. An
-- admission moved to emergency care becomes one of these, and the
-- emergency-care search lists them by moment or by patient. Physician,
-- insurer and sector may come from the billing module's settings as 0, so
-- only the patient is a foreign key.
CREATE TABLE ALMAVERDE_ENTIQUETAS (
    COD_ID          INTEGER NOT NULL,
    DATA            TIMESTAMP NOT NULL,
    COD_PACIENTE    INTEGER NOT NULL,
    COD_MEDICO      INTEGER,
    COD_CONV        INTEGER,
    COD_FUN         INTEGER,
    NUM_CARTEIRA    VARCHAR(30),
    IDADE           INTEGER,
    TP_ATENDIMENTO  INTEGER DEFAULT 0,
    ID_ACIDENTE     INTEGER DEFAULT 99,
    IS_PA           VARCHAR(1) DEFAULT 'T',
    IS_FATURADO     VARCHAR(1) DEFAULT 'Z',
    CD_SETOR        INTEGER,
    DT_SAIDA        TIMESTAMP,
    CONSTRAINT PK_ALMAVERDE_ENTIQUETAS PRIMARY KEY (COD_ID),
    CONSTRAINT FK_ATENDIMENTO_PACIENTE FOREIGN KEY (COD_PACIENTE) REFERENCES CLIENTES (REGISTRO),
    CONSTRAINT CK_ATENDIMENTO_SAIDA CHECK (DT_SAIDA IS NULL OR DT_SAIDA >= DATA)
);
-- The search lists a period newest first, or one patient's attendances.
CREATE DESCENDING INDEX IX_ATENDIMENTO_DATA ON ALMAVERDE_ENTIQUETAS (DATA);
CREATE INDEX IX_ATENDIMENTO_PACIENTE ON ALMAVERDE_ENTIQUETAS (COD_PACIENTE, DATA);

CREATE SEQUENCE GEN_ALMAVERDE_ENTIQUETAS_ID;
