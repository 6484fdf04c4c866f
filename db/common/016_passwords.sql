/* Database servers of the installation and what the users register and the
   password change need of users and companies.

   A password change visits every server that holds company databases and
   proves the old password on the server's base company database (FIRMAD
   rows with ON_ALUSBAAS > 0) before it changes anything. */

CREATE TABLE SERVERS (
  SERVER_ID                  INTEGER NOT NULL,
  SERVER_NAME                VARCHAR(100),
  /* host name as the programs connect to it; a row without it is no
     database server */
  SERVER_HOST                VARCHAR(100),
  SERVER_PORT                VARCHAR(10),
  /* folder of the company databases on that server */
  DATA_DIR                   VARCHAR(255),
  IS_PRIMARY                 SMALLINT DEFAULT 0 NOT NULL,
  USE_IN_ACCOUNT_AUTOCREATE  SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_SERVERS PRIMARY KEY (SERVER_ID)
);

CREATE GENERATOR SERVERS_ID_GEN;

/* The server a company database lives on; its base database (ON_ALUSBAAS)
   and whether it is in use (STAATUS 0) or closed. */
ALTER TABLE FIRMAD
  ADD SERVER_ID INTEGER,
  ADD ON_ALUSBAAS SMALLINT DEFAULT 0 NOT NULL,
  ADD STAATUS SMALLINT DEFAULT 0 NOT NULL;

ALTER TABLE FIRMAD
  ADD CONSTRAINT FK_FIRMAD_SERVER FOREIGN KEY (SERVER_ID) REFERENCES SERVERS (SERVER_ID)
    ON UPDATE CASCADE;

/* Further facts of a user: expert and keeper of the information system,
   left the firm, cash-desk and sign-in-only users, second language,
   campaign manager, and the role given in newly created companies (null:
   none). */
ALTER TABLE KASUTAJAD
  ADD TS_EKSPERT SMALLINT DEFAULT 0,
  ADD TS_KORRASTAJA SMALLINT DEFAULT 0,
  ADD LAHKUNUD SMALLINT DEFAULT 0,
  ADD ROLE_ID_UUS_FIRMA CHAR(5),
  ADD ON_KASSA SMALLINT DEFAULT 0,
  ADD ON_SISSELOGIJA SMALLINT DEFAULT 0,
  ADD KASUTA_TEIST_KEELT SMALLINT DEFAULT 0,
  ADD KAMPAANIATE_HALDUR SMALLINT DEFAULT 0;

/* Every user changes his own password, whichever role he signed in under,
   so both roles read the server list. */
GRANT ALL ON SERVERS TO ROLE ADMINN;
GRANT SELECT ON SERVERS TO ROLE ACCOUNTANT;
GRANT USAGE ON GENERATOR SERVERS_ID_GEN TO ROLE ADMINN;
