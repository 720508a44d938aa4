-- The rights this program checks in its operations. A right is a row of the
-- permission catalogue (PARAMETROS) of this program (SISTEMA 8) that the code
-- finds by its key, so its description may be reworded and its code may be
-- whatever the generator gave. A user holds a right when his row in
-- USUARIO_PERMISSAO has FL_STATUS 'T'; super users hold every right.
ALTER TABLE PARAMETROS ADD NM_CHAVE VARCHAR(40);
CREATE UNIQUE INDEX UK_PARAMETROS_CHAVE ON PARAMETROS (NM_CHAVE);

INSERT INTO PARAMETROS (CD_RESTRICAO, DESCRICAO, SISTEMA, NM_CHAVE)
VALUES (NEXT VALUE FOR GEN_PARAMETROS_ID, 'Cadastros de especialidades, setores, quartos, tipos de altas e cidades', 8,
        'CADASTROS_ESTRUTURA');
INSERT INTO PARAMETROS (CD_RESTRICAO, DESCRICAO, SISTEMA, NM_CHAVE)
VALUES (NEXT VALUE FOR GEN_PARAMETROS_ID, 'Configurações do sistema', 8, 'CONFIGURACOES_SISTEMA');
INSERT INTO PARAMETROS (CD_RESTRICAO, DESCRICAO, SISTEMA, NM_CHAVE)
VALUES (NEXT VALUE FOR GEN_PARAMETROS_ID, 'Configuração da conexão com o banco de dados', 8, 'CONFIGURA_CONEXAO');
INSERT INTO PARAMETROS (CD_RESTRICAO, DESCRICAO, SISTEMA, NM_CHAVE)
VALUES (NEXT VALUE FOR GEN_PARAMETROS_ID, 'Configurações do servidor (aliases dos bancos)', 8, 'CONFIGURA_SERVIDOR');
INSERT INTO PARAMETROS (CD_RESTRICAO, DESCRICAO, SISTEMA, NM_CHAVE)
VALUES (NEXT VALUE FOR GEN_PARAMETROS_ID, 'Backup e restauração dos bancos de dados', 8, 'BACKUP');
INSERT INTO PARAMETROS (CD_RESTRICAO, DESCRICAO, SISTEMA, NM_CHAVE)
VALUES (NEXT VALUE FOR GEN_PARAMETROS_ID, 'Manutenção do sistema (telefones dos clientes)', 8, 'MANUTENCAO_SISTEMA');
INSERT INTO PARAMETROS (CD_RESTRICAO, DESCRICAO, SISTEMA, NM_CHAVE)
VALUES (NEXT VALUE FOR GEN_PARAMETROS_ID, 'Correção e alteração de prontuários', 8, 'PRONTUARIOS');
