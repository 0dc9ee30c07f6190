-- The table Items of a server design database on SQL Server, with its fixed rows. Run once by
-- the administrator in an empty database (for example with sqlcmd); QEV never creates server
-- databases. Clients reach it as "DDBFS>MSSQL:\<server>\<database>" through the ODBC driver
-- named by the FileSystem_Vault setting ServerDriver (default "FreeTDS").
SET QUOTED_IDENTIFIER ON;
CREATE TABLE Items (
  "ID" int IDENTITY(1,1) PRIMARY KEY,
  "ParentID" int NOT NULL DEFAULT 1,
  "Name" varchar(50) COLLATE Latin1_General_CI_AS NOT NULL,
  "Attributes" int NOT NULL DEFAULT 0,
  "Size" int NOT NULL DEFAULT 0,
  "Created" datetime2(3),
  "Modified" datetime2(3),
  "Accessed" datetime2(3),
  "Description" varchar(255),
  "Comments" varchar(50),
  "EditorName" varchar(20) COLLATE Latin1_General_CI_AS,
  "TextField1" varchar(100),
  "TextField2" varchar(100),
  "TextField3" varchar(100),
  "TextField4" varchar(100),
  "TextField5" varchar(100),
  "TextField6" varchar(100),
  "TextField7" varchar(100),
  "TextField8" varchar(100),
  "TextField9" varchar(100),
  "TextField10" varchar(100),
  "NumberField1" float,
  "NumberField2" float,
  "NumberField3" float,
  "NumberField4" float,
  "NumberField5" float,
  "NumberField6" float,
  "NumberField7" float,
  "NumberField8" float,
  "NumberField9" float,
  "NumberField10" float,
  "Data" varbinary(max),
  -- The length of the content before compression: a reader inflates into storage of that size.
  "ContentSize" int
);
CREATE UNIQUE INDEX ItemsParentName ON Items ("ParentID", "Name");
CREATE INDEX ItemsName ON Items ("Name");

SET IDENTITY_INSERT Items ON;
INSERT INTO Items ("ID", "ParentID", "Name", "Attributes", "EditorName", "Created", "Modified", "Accessed") VALUES
  (1, 0, '', 16, 'Folder', SYSDATETIME(), SYSDATETIME(), SYSDATETIME()),
  (2, 1, 'Recycle Bin', 20, 'RecycleBin', SYSDATETIME(), SYSDATETIME(), SYSDATETIME()),
  (3, 1, 'Design Team', 4, 'Workgroup', SYSDATETIME(), SYSDATETIME(), SYSDATETIME()),
  (4, 3, 'Sessions', 4, 'Sessions', SYSDATETIME(), SYSDATETIME(), SYSDATETIME()),
  (5, 3, 'Permissions', 4, 'Permissions', SYSDATETIME(), SYSDATETIME(), SYSDATETIME()),
  (6, 3, 'Members', 4, 'Members', SYSDATETIME(), SYSDATETIME(), SYSDATETIME()),
  (7, 6, 'Admin', 4, 'Member', SYSDATETIME(), SYSDATETIME(), SYSDATETIME());
SET IDENTITY_INSERT Items OFF;
