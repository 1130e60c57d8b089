#include "engines/postgresql/Connection.hpp"

#include "engines/sql/Postgresql.hpp"
#include "tests/engines/FalloDe.hpp"
#include "tests/support/ServidorPostgresql.hpp"
#include "tests/support/TrazaPostgresql.hpp"

#include <gmock/gmock.h>

#include <functional>

namespace atipicos::postgresql {
namespace {

    using adodb::Categoria;
    using adodb::CursorType;
    using adodb::ErrorBaseDatos;
    using adodb::LockType;
    using testing::EndsWith;
    using testing::HasSubstr;
    using testing::Not;
    using testing::StartsWith;

    struct PostgresqlConnection : testing::Test {
        static inline std::unique_ptr<pruebas::ServidorPostgresql> servidor;
        std::shared_ptr<Connection> conexion;

        static void TearDownTestSuite() { servidor.reset(); }

        void SetUp() override
        {
            if (const auto falta = pruebas::ServidorPostgresql::falta(); !falta.empty())
                GTEST_SKIP() << falta;
            if (!servidor)
                servidor = std::make_unique<pruebas::ServidorPostgresql>();
            servidor->crea_base("una");
            conexion = abre();
            conexion->BeginTrans();
            sql::crea_esquema_postgresql(*conexion, "propio");
            conexion->Execute("CREATE TABLE t (Id INT NOT NULL PRIMARY KEY, Texto NVARCHAR(5), Marca BIT)");
            conexion->CommitTrans();
        }

        void TearDown() override
        {
            conexion.reset();
            if (servidor)
                servidor->borra_base("una");
        }

        static std::shared_ptr<Connection> abre(Opciones opciones = {})
        {
            opciones.direccion = servidor->direccion("una");
            opciones.esquema = "propio";
            return Connection::Abrir(opciones);
        }

        std::string primero(const std::string& sql) const
        {
            auto rs = conexion->CreateRecordset();
            rs->Open(sql, CursorType::Static, LockType::ReadOnly);
            return CStr(rs->Fields(std::size_t{ 0 }).Value());
        }

        static void mata(const Connection& victima)
        {
            servidor->psql("postgres",
                "SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(victima.base())) + ", 5000)");
        }
    };

    Fallo al_abrir(const std::string& direccion)
    {
        return fallo_de([&] { static_cast<void>(Connection::Abrir({ .direccion = direccion })); });
    }

    TEST_F(PostgresqlConnection, an_error_gives_the_servers_text_and_its_sqlstate)
    {
        conexion->Execute("INSERT INTO t (Id) VALUES (1)");
        const auto doble = fallo_de([&] { conexion->Execute("INSERT INTO t (Id) VALUES (1)"); });
        EXPECT_EQ(doble.categoria, Categoria::restriccion);
        EXPECT_EQ(doble.descripcion,
            "La base de datos no admite el cambio (duplicate key value violates unique constraint "
            "\"t_pkey\". "
            "Key (id)=(1) already exists. [SQLSTATE 23505]).");
        EXPECT_EQ(fallo_de([&] {
            conexion->Execute("INSERT INTO t (Id, Texto) VALUES (2, 'seis y mas')");
        }).descripcion,
            "La base de datos no admite uno de los valores (value too long for type character varying(5) "
            "[SQLSTATE 22001]).");
        EXPECT_EQ(fallo_de([&] { conexion->Execute("INSERT INTO t (Id, Marca) VALUES (2, 2)"); }).categoria,
            Categoria::restriccion)
            << "a BIT is 0 or 1";
    }

    TEST_F(PostgresqlConnection, what_was_changed_and_locked_before_a_query_outlives_a_failure_after_it)
    {
        conexion->Execute("INSERT INTO t (Id) VALUES (1)");
        conexion->BeginTrans();
        auto rs = conexion->CreateRecordset();
        rs->Open("SELECT * FROM t WHERE Id =1", CursorType::Keyset, LockType::Pessimistic);
        EXPECT_THROW(conexion->Execute("INSERT INTO t (Id) VALUES (1)"), ErrorBaseDatos);
        const auto otra = abre({ .espera = std::chrono::milliseconds(50) });
        EXPECT_EQ(fallo_de([&] { otra->Execute("DELETE FROM t"); }).categoria, Categoria::bloqueo);
        conexion->Execute("INSERT INTO t (Id) VALUES (2)");
        EXPECT_EQ(primero("SELECT COUNT(*) FROM t"), "2");
        EXPECT_THROW(static_cast<void>(primero("SELECT 1/0")), ErrorBaseDatos);
        conexion->CommitTrans();
        EXPECT_EQ(primero("SELECT COUNT(*) FROM t"), "2");
    }

    TEST_F(PostgresqlConnection, no_text_that_only_the_server_would_cut_in_two_is_two_statements)
    {
        for (const bool dentro : { false, true }) {
            if (dentro)
                conexion->BeginTrans();
            EXPECT_THAT(fallo_de([&] {
                conexion->Execute("INSERT INTO t (Id, Texto) VALUES (1, $$ ' $$); DROP TABLE t --')");
            }).descripcion,
                EndsWith("[SQLSTATE 42601])."));
            conexion->Execute(
                dentro ? "UPDATE t SET Texto ='a;b'" : "INSERT INTO t (Id, Texto) VALUES (1, 'x;y')");
        }
        conexion->CommitTrans();
        EXPECT_EQ(primero("SELECT Texto FROM t"), "a;b");
    }

    TEST_F(PostgresqlConnection, a_statement_is_one_round_trip_also_with_its_savepoint)
    {
        const auto idas = [&](const std::function<void()>& trabajo) {
            return pruebas::TrazaPostgresql(conexion->base(), trabajo).viajes();
        };
        static_cast<void>(primero("SELECT 1 AS uno")); // reads the catalogue
        EXPECT_EQ(idas([&] { conexion->Execute("DELETE FROM t"); }), 1U);
        EXPECT_EQ(idas([&] {
            conexion->BeginTrans();
            conexion->CommitTrans();
        }),
            0U)
            << "nothing was said in it";
        EXPECT_EQ(idas([&] { conexion->BeginTrans(); }), 0U);
        EXPECT_EQ(idas([&] { conexion->Execute("INSERT INTO t (Id) VALUES (1)"); }), 1U) << "with its begin";
        EXPECT_EQ(idas([&] {
            auto rs = conexion->CreateRecordset();
            rs->Open("SELECT * FROM t WHERE Id =1", CursorType::Keyset, LockType::Pessimistic);
            rs->Fields("Texto").Value("uno");
            rs->Update();
        }),
            2U);
        EXPECT_EQ(
            idas([&] { EXPECT_THROW(conexion->Execute("INSERT INTO t (Id) VALUES (1)"), ErrorBaseDatos); }),
            2U)
            << "one more to go back to the savepoint";
        EXPECT_EQ(idas([&] { conexion->CommitTrans(); }), 1U);
        EXPECT_EQ(primero("SELECT Texto FROM t"), "uno");
    }

    TEST_F(PostgresqlConnection, a_lost_connection_is_named_once_and_the_next_operation_connects_again)
    {
        conexion->Execute("DELETE FROM t");
        mata(*conexion);
        const auto fallo = fallo_de([&] { conexion->Execute("INSERT INTO t (Id) VALUES (1)"); });
        EXPECT_EQ(fallo.categoria, Categoria::conexion);
        EXPECT_THAT(
            fallo.descripcion, StartsWith("Se ha perdido la conexión con el servidor de la base de datos ("));
        EXPECT_THAT(fallo.descripcion, EndsWith(" La próxima operación volverá a conectar."));
        conexion->Execute("INSERT INTO t (Id) VALUES (2)");
        EXPECT_EQ(primero("SELECT MAX(Id) FROM t"), "2");
    }

    TEST_F(PostgresqlConnection, a_line_that_went_dead_while_idle_is_opened_again_by_a_query_or_a_transaction)
    {
        mata(*conexion);
        EXPECT_EQ(primero("SELECT COUNT(*) FROM t"), "0");
        mata(*conexion);
        conexion->BeginTrans();
        conexion->Execute("INSERT INTO t (Id) VALUES (1)");
        conexion->CommitTrans();
        EXPECT_EQ(primero("SELECT COUNT(*) FROM t"), "1");
    }

    TEST_F(PostgresqlConnection, a_transaction_lost_with_its_connection_is_refused_until_it_is_rolled_back)
    {
        conexion->BeginTrans();
        conexion->Execute("INSERT INTO t (Id) VALUES (1)");
        mata(*conexion);
        EXPECT_EQ(fallo_de([&] { conexion->Execute("DELETE FROM t"); }).categoria, Categoria::conexion);
        const auto despues = fallo_de([&] { conexion->Execute("INSERT INTO t (Id) VALUES (2)"); });
        EXPECT_EQ(
            despues.descripcion, "La transacción se ha perdido con la conexión: sólo se puede deshacer.");
        EXPECT_EQ(fallo_de([&] { conexion->CommitTrans(); }).categoria, Categoria::conexion);
        conexion->RollbackTrans();
        EXPECT_EQ(primero("SELECT COUNT(*) FROM t"), "0");
    }

    TEST_F(PostgresqlConnection, a_commit_whose_answer_is_lost_says_that_nobody_knows)
    {
        conexion->BeginTrans();
        conexion->Execute("INSERT INTO t (Id) VALUES (1)");
        mata(*conexion);
        EXPECT_THAT(fallo_de([&] { conexion->CommitTrans(); }).descripcion,
            EndsWith("No se sabe si los datos llegaron a guardarse: compruébelo."));
    }

    TEST_F(PostgresqlConnection, a_statement_that_takes_too_long_is_cancelled)
    {
        const auto corta = abre({ .espera_instruccion = std::chrono::milliseconds(50) });
        EXPECT_THAT(fallo_de([&] { corta->Execute("SELECT pg_sleep(5)"); }).descripcion,
            StartsWith("La instrucción ha tardado demasiado y se ha cancelado ("));
    }

    TEST_F(PostgresqlConnection, a_read_only_connection_refuses_to_write)
    {
        const auto lectora = abre({ .solo_lectura = true });
        EXPECT_EQ(fallo_de([&] { lectora->Execute("INSERT INTO t (Id) VALUES (1)"); }).categoria,
            Categoria::solo_lectura);
    }

    TEST_F(PostgresqlConnection, the_session_is_set_up_as_it_opens)
    {
        EXPECT_EQ(primero("SELECT current_setting('application_name')"), "atipicos");
        EXPECT_EQ(primero("SELECT current_setting('search_path')"), "propio");
        EXPECT_EQ(primero("SELECT current_setting('DateStyle')"), "ISO, DMY");
        EXPECT_EQ(primero("SELECT current_setting('lock_timeout')"), "5s");
        EXPECT_EQ(primero("SELECT current_setting('client_encoding')"), "UTF8");
        EXPECT_EQ(primero("SELECT current_setting('synchronous_commit')"), "on");
    }

    TEST_F(PostgresqlConnection, the_address_may_want_to_wait_longer_for_the_locks_of_others)
    {
        conexion = Connection::Abrir(
            { .direccion = servidor->direccion("una") + "&options=-c%20lock_timeout%3D15s",
                .esquema = "propio" });
        EXPECT_EQ(primero("SELECT current_setting('lock_timeout')"), "15s");
        EXPECT_EQ(primero("SELECT current_setting('search_path')"), "propio");
    }

    TEST_F(PostgresqlConnection, a_password_in_the_address_is_refused_and_never_repeated)
    {
        for (const auto* direccion : { "postgresql://ana:secreto@localhost/una",
                 "host=localhost password=secreto", "postgresql://localhost/una?password=secreto",
                 "postgresql://ana:secreto@localhost/una?nada=1" }) {
            const auto fallo = al_abrir(direccion);
            EXPECT_EQ(fallo.categoria, Categoria::conexion) << direccion;
            EXPECT_THAT(fallo.descripcion, Not(HasSubstr("secreto"))) << direccion;
        }
        EXPECT_THAT(al_abrir("host=localhost password=secreto").descripcion, HasSubstr("PGPASSWORD"));
    }

    TEST_F(PostgresqlConnection, a_server_or_a_database_that_is_not_there_is_named)
    {
        EXPECT_THAT(al_abrir("postgresql://127.0.0.1:1/una").descripcion,
            StartsWith("No se puede conectar con el servidor de la base de datos (connection to server at "
                       "\"127.0.0.1\", port 1 failed"));
        EXPECT_THAT(al_abrir(servidor->direccion("otra")).descripcion, HasSubstr("\"otra\" does not exist"));
    }

    TEST_F(PostgresqlConnection, a_value_that_cannot_be_sent_leaves_the_transaction_as_it_was)
    {
        conexion->BeginTrans();
        conexion->Execute("INSERT INTO t (Id) VALUES (1)");
        auto rs = conexion->CreateRecordset();
        rs->Open("SELECT * FROM t WHERE Id =1", CursorType::Keyset, LockType::Pessimistic);
        rs->Fields("Texto").Value(Variant(std::string("a\0b", 3)));
        EXPECT_THROW(rs->Update(), Error);
        EXPECT_EQ(primero("SELECT Id FROM t"), "1") << "answers still belong to their statements";
        rs->Fields("Texto").Value("ab");
        rs->Update();
        conexion->CommitTrans();
        EXPECT_EQ(primero("SELECT Texto FROM t"), "ab");
    }

    TEST_F(PostgresqlConnection, types_of_bit_columns_are_told_from_small_numbers)
    {
        conexion->Execute("INSERT INTO t (Id, Marca) VALUES (1, 1)");
        auto rs = conexion->CreateRecordset();
        rs->Open("SELECT Marca, Marca + 0 AS Suma FROM t", CursorType::Static, LockType::ReadOnly);
        EXPECT_EQ(rs->Fields("Marca").Value(), Variant(true));
        EXPECT_EQ(rs->Fields("Suma").Value(), Variant(1));
    }

}
}
